import { 'a-b' } from 'm';
import { if } from 'm';
import { x as await } from 'm';
import { yield } from 'm';
import { package, let } from 'm';
import { '\uD800' as lone } from 'm';
