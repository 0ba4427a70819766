# Every annotation of every page of `qpdf --json=2 --json-key=pages --json-key=qpdf` output, one
# tab-separated line each: page number (from 1), subtype name, rectangle (four numbers), URI of its
# action ("" when none).
.qpdf[1] as $objects
| def resolve: if type == "string" and test("^[0-9]+ [0-9]+ R$") then ($objects["obj:" + .].value // null) else . end;
  def text: if type == "string" then sub("^[ub]:"; "") else "" end;
  .pages[]
| .pageposfrom1 as $page
| ($objects["obj:" + .object].value["/Annots"] | resolve) as $annots
| (if ($annots | type) == "array" then $annots else [] end)[]
| resolve
| select(type == "object")
| [$page,
   (.["/Subtype"] // "" | text),
   ((.["/Rect"] | resolve) // [] | map(resolve | tostring) | join(" ")),
   ((.["/A"] | resolve) // {} | .["/URI"] | resolve | text)]
| @tsv
