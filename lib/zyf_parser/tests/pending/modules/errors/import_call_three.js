import(a, b, c);
