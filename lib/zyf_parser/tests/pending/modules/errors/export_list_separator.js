export { a b };
