-- Empties the list of invoices held back from the marks, before an export fills it.
DELETE FROM #tbSverHeld
