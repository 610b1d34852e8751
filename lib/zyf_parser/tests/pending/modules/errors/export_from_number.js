export { a } from 1;
