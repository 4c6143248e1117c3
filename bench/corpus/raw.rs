// Raw strings, byte strings and lifetimes.
fn longest<'a>(x: &'a str, y: &'a str) -> &'a str {
    if x.len() > y.len() { x } else { y }
}

/* A block comment /* with one inside */
   still the outer comment */
fn main() {
    let raw = r"C:\path\to\file";
    let hashed = r#"a "quoted" word"#;
    let more = r##"ends with "# inside"##;
    let bytes = b"bytes\n";
    let c = 'x';
    let escaped = '\n';
    let multi = "first
second";
    println!("{} {} {} {:?} {} {} {}", raw, hashed, more, bytes, c, escaped, multi);
    let n: u32 = 0x1F + 0b101 + 1_000;
    println!("{}", longest("a", "bc").len() as u32 + n);
}
