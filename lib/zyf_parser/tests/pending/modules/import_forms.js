import 'side-effect';
import {} from 'empty';
import a from 'a';
import * as ns from 'ns';
import b, { c, d as e, 'f-g' as fg, } from 'b';
import h, * as hs from 'h';
import { default as i, if as j, let } from 'kw';
