-- Currencies.
Select * from MainDataBase..tbNameVal
