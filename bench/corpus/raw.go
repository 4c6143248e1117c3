// Raw strings run over lines and keep backslashes.
package main

import "fmt"

const usage = `usage: tool [-v] FILE
  -v   say more "things"
  \n is not a newline here`

func main() {
	path := `C:\temp\file`
	r := 'x'
	fmt.Println(usage, path, r, 0x1F, 3.5)
	for i := 0; i < 3; i++ {
		defer fmt.Println(i)
	}
}
