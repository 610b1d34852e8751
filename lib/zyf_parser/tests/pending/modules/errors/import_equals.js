import x = require('m');
