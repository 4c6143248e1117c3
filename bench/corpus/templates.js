// Template strings and regular expression literals.
const name = 'world';
const greeting = `Hello, ${name}! It's ${1 + 2} o'clock`;
const multi = `first line
second line with "quotes" and 'apostrophes'
${greeting}`;
const re = /ab+c\/d[/]/gi;
const half = 10 / 2 / 5;
function test(s) {
  return /^[a-z]+$/.test(s) && s.length > 0;
}
if (re.test("abbc/d/")) {
  console.log(half, multi);
}
