export default foo;
