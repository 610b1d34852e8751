(a = import('m'));
(x = import.meta);
