export { 'a-b' };
export { 'c' as d };
export { if };
export { i\u0066 as e };
export { yield as f, let, package };
export { 'x-y', if as g } from 'm';
export { '\uDC00' as lone } from 'm';
