@a export = x;
@b export as namespace N;
@c export import A = B;
@d export type { T };
