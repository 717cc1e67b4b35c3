-- The account pair in the directory of permitted postings.
SELECT * FROM tbSprRazrProv
WHERE idSchetSubSchetDT = :dt AND idSchetSubSchetKT = :kt
