export default (foo);
