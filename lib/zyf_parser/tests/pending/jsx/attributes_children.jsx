<a {...props} b={c} />;
<a>{...children}</a>;
<a>{b} text {c}</a>;
<a b='line1\nline2' />;
<a b="first
second" />;
<a>&amp; &gt;</a>;
