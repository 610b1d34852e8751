<a b='x'
