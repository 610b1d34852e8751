@a export { x };
@b export * from 'm';
@c @d export * as ns from 'm';
