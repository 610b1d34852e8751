import a from 'a' with { type: 'json' };
import b from 'b' assert { type: 'json' };
import c from 'c' with {};
import d from 'd' with { type: 'json', 'type': 'css', type: 'js' };
import e from 'e'
assert
