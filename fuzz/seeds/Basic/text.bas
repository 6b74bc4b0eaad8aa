Dim s As String = "x"
Dim n
While Len(s) < 100
  s = s + Chr(65 + n Mod 26)
  n = n + 1
Wend
If InStr(s, "abc") Then Print s Else Print Left(s, 5)
Print ATAN2(1, 2) ^ -1 \ 3