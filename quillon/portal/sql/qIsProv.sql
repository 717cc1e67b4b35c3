-- Whether the VAT posting directory holds a row: the export then asks for the posting date.
SELECT COUNT(*) FROM tbSFProvNDS
