-- Long brackets: strings and comments over several lines.
--[[ a comment
over two lines ]]
--[==[ a comment with ]] inside
]==]
local text = [[
first line "quoted"
second line]]
local deep = [==[ has ]] inside ]==]
local function greet(name)
  return "hello, " .. name .. '!'
end
for i = 1, 3 do
  print(greet(text), deep, i)
end
