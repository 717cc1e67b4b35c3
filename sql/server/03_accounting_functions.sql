-- The accounting database's own functions that the suite calls, and the behaviour the suite
-- relies on. They belong to the accounting database and are not created here: these queries
-- compare the server's functions with the rules that the embedded (SQLite) versions of the
-- suite follow. Run them once on the customer's server; every query should return no rows.
-- A row names a value for which the server's function differs, and so where a reconciliation
-- on the server may differ from one on the embedded database.
--
-- dbo.f_CheckNumber(number) (database buh): a document number as a matching key. Blanks
--   (also inside, and tabs and line breaks), points, commas and the sign "№" are dropped, so
--   "12 3", "1.23" and "№ 123" all give "123"; "00123" stays "00123" (the batch drops leading
--   zeros of a numeric key itself); letters and other signs stay. Empty when nothing is left;
--   null for null.
-- dbo.mrfGetKodSS(account id) (database buh): the code of an account of tbSprSchet, the
--   account in two digits and the sub-account in at least two ("1801" for 18.1, "9012" for
--   90.12), so that its first two characters are the account ("18" VAT, "42", "60"). Null
--   for an unknown account.
-- dbo.GetSchetLabel(account id) (database MainDataBase): the account's label, the account in
--   two digits, a point and the sub-account ("18.1"). Null for an unknown account.
-- dbo.GetAUName(account id, code) (database MainDataBase): the name of the account's analytic
--   with that code, by the account's SchetPriz: bank analytics (2, 9) "bank - account number"
--   (the bank's namePredpr and RSchet of tbSprAPrizBank, the code being idPrizBank); cash and
--   staff (3, 10) "TabN, name" (tbSprAPrizKassa and Spr_Works, the code being TabN); general
--   (4, 5) "name, rate" (nameAPrizSchet and the NDS of tbSprNDS, "!нет ставки!" without a
--   rate), or the employee's name ("!нет ФИО!" without one) for an analytic without a code,
--   whose code is then TabN. Trailing blanks of the code do not count; null for a null or
--   unknown account or code.

USE buh;

-- f_CheckNumber on the numbers the suite's tests use.
SELECT p.number, dbo.f_CheckNumber(p.number) AS server, p.expected
FROM (SELECT '12 3' AS number, '123' AS expected
      UNION ALL SELECT '1.23', '123'
      UNION ALL SELECT N'№ 123', '123'
      UNION ALL SELECT '1,5', '15'
      UNION ALL SELECT '00123', '00123'
      UNION ALL SELECT 'A-12', 'A-12'
      UNION ALL SELECT N'тн 7', N'тн7'
      UNION ALL SELECT CONCAT('4', CHAR(9), '2'), '42'
      UNION ALL SELECT ' . ', ''
      UNION ALL SELECT '1e5', '1e5'
      UNION ALL SELECT '$5', '$5') p
WHERE IsNull(dbo.f_CheckNumber(p.number), '?') <> p.expected;

SELECT 'f_CheckNumber(NULL) is not null' AS differs
WHERE dbo.f_CheckNumber(NULL) IS NOT NULL;

-- mrfGetKodSS over the whole chart of accounts.
SELECT s.idSchetSubSchet, s.kodSchet, s.kodSubSchet,
       dbo.mrfGetKodSS(s.idSchetSubSchet) AS server
FROM MainDataBase.dbo.tbSprSchet s
WHERE IsNull(dbo.mrfGetKodSS(s.idSchetSubSchet), '?') <>
      CONCAT(CASE WHEN s.kodSchet < 10 THEN '0' END, s.kodSchet,
             CASE WHEN s.kodSubSchet < 10 THEN '0' END, s.kodSubSchet);

USE MainDataBase;

-- GetSchetLabel over the whole chart of accounts.
SELECT s.idSchetSubSchet, s.kodSchet, s.kodSubSchet,
       dbo.GetSchetLabel(s.idSchetSubSchet) AS server
FROM dbo.tbSprSchet s
WHERE IsNull(dbo.GetSchetLabel(s.idSchetSubSchet), '?') <>
      CONCAT(CASE WHEN s.kodSchet < 10 THEN '0' END, s.kodSchet, '.', s.kodSubSchet);

-- GetAUName of bank analytics.
SELECT a.idSchetSubSchet, a.idPrizBank, dbo.GetAUName(a.idSchetSubSchet, a.idPrizBank) AS server
FROM dbo.tbSprAPrizBank a
JOIN dbo.tbSprSchet s ON s.idSchetSubSchet = a.idSchetSubSchet
JOIN dbo.tbPredpr b ON b.IdPredpr = a.idBank
WHERE s.SchetPriz IN (2, 9)
  AND IsNull(dbo.GetAUName(a.idSchetSubSchet, a.idPrizBank), '?') <>
      CONCAT(b.NamePredpr, ' - ', a.RSchet);

-- GetAUName of cash and staff analytics.
SELECT a.idSchetSubSchet, a.TabN, dbo.GetAUName(a.idSchetSubSchet, a.TabN) AS server
FROM dbo.tbSprAPrizKassa a
JOIN dbo.tbSprSchet s ON s.idSchetSubSchet = a.idSchetSubSchet
JOIN dbo.Spr_Works w ON RTRIM(w.TabN) = RTRIM(a.TabN)
WHERE s.SchetPriz IN (3, 10)
  AND IsNull(dbo.GetAUName(a.idSchetSubSchet, a.TabN), '?') <>
      CONCAT(RTRIM(a.TabN), ', ', w.fio);

-- GetAUName of general analytics, with a code and without one.
SELECT a.idSchetSubSchet, a.kodAPrizSchet, a.TabN,
       dbo.GetAUName(a.idSchetSubSchet, IsNull(NULLIF(a.kodAPrizSchet, ''), a.TabN)) AS server
FROM dbo.tbSprAprizSchet a
JOIN dbo.tbSprSchet s ON s.idSchetSubSchet = a.idSchetSubSchet
LEFT JOIN dbo.tbSprNDS n ON n.idNds = a.idNDS
LEFT JOIN dbo.Spr_Works w ON RTRIM(w.TabN) = RTRIM(a.TabN)
WHERE s.SchetPriz IN (4, 5)
  AND IsNull(dbo.GetAUName(a.idSchetSubSchet, IsNull(NULLIF(a.kodAPrizSchet, ''), a.TabN)), '?') <>
      CASE WHEN IsNull(a.kodAPrizSchet, '') = '' THEN IsNull(w.fio, N'!нет ФИО!')
           ELSE CONCAT(RTRIM(a.nameAPrizSchet), ', ',
                       IsNull(CAST(n.NDS AS varchar(10)), N'!нет ставки!')) END;
