-- "пометить все" (:Ch 1) or "отменить все" (:Ch 0) under "расхождения": every row with
-- differences that has an invoice.
UPDATE #tbSver3
SET Ch = :Ch
WHERE (IsNull(RasBezNDS, 0) <> 0 OR IsNull(RasNDS, 0) <> 0) AND NSF IS NOT NULL
