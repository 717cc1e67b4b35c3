-- Whether the month of a posting date is closed in the books (:mm 1 to 12, :yy the year).
SELECT COUNT(*) FROM MainDataBase..tbZakrPeriod
WHERE Month(Zakritie_Date) = :mm AND Year(Zakritie_Date) = :yy
