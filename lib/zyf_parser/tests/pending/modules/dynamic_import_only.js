import('m');
