-- Test and write in one statement: on SQL Server the hints keep the key range locked from the
-- test to the insert, so a second editor waits instead of adding the same triple; SQLite takes
-- its write lock before the statement reads.
INSERT INTO tbSFSverka (Prizn, idSchetSubSchetDT, idSchetSubSchetKT)
SELECT :Prizn, :SubSchetDT, :SubSchetKT
WHERE NOT EXISTS (
    SELECT 1 FROM tbSFSverka WITH (UPDLOCK, HOLDLOCK)
    WHERE Prizn = :Prizn AND idSchetSubSchetDT = :SubSchetDT AND idSchetSubSchetKT = :SubSchetKT)
