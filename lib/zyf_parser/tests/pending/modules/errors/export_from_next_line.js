export { a } from
b;
