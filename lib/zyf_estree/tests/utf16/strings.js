// Two-, three- and four-byte characters in every place that holds text: é € 😀
let café = "é€😀", 𝑥 = 'ü' + "\u{1F600}";
const π = /ü+€|😀/gu, t = `é${café}€${𝑥}😀`;
/* a comment with 😀 and € */ labelア: for (const ö of [π, t]) break labelア;
function ƒ(ä = "😀", ...ü) { return `${ä}€` + ü; }
class Ĉ { #é = "€"; static ø() { return #é in this; } }
