export default function () {}
export default function f() {}
export default async function g() {}
export default class {}
export default class K {}
export default /* #__NO_SIDE_EFFECTS__ */ function p() {}
export default async
function h() {}
export default foo;
export default 1 + 2;
