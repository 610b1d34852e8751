<a b={c, d} />;
