-- Indexes of the accounting database that the batches of Quillon rely on, for an
-- administrator to run once on the customer's server. Each one lets a step read only the rows
-- of the reconciled period (or of one document, invoice or partner) instead of a whole table.
-- Where the database already has an index leading with the same columns, that one serves and
-- the statement here can be left out. All are named IX_Sverka_... so that they are easy to tell
-- from the database's own.

-- Goods documents of the period, with what the batch reads of them: the bookkeeping side is
-- gathered from these alone.
CREATE INDEX IX_Sverka_tbTovOt_DateDoc
    ON buh.dbo.tbTovOt (DateDoc)
    INCLUDE (sv, IdTipDoc, IdPredprPar, IdTovOt, NumDocTov, Seria, Tara1, TaraR1);

-- The goods documents of one partner in one month: the clean-up of leftovers looks among them
-- for the document of a settled invoice.
CREATE INDEX IX_Sverka_tbTovOt_Partner
    ON buh.dbo.tbTovOt (IdPredprPar, DateDoc)
    INCLUDE (sv, IdTipDoc, NumDocTov);

-- Documents reconciled with an invoice the sender has annulled since: found by the invoice
-- number, whose mark the batch clears.
CREATE INDEX IX_Sverka_tbTovOt_NSF ON buh.dbo.tbTovOt (NSF);

-- The sums of each goods document of the period, per account pair.
CREATE INDEX IX_Sverka_tbSumTovOt_IdDoc
    ON buh.dbo.tbSumTovOt (IdDoc)
    INCLUDE (IdSchetSubschetDt, IdSchetSubschetKt, Summ);

-- Accounting-note lines of the period (the notes gathered as documents, and the VAT and
-- amount corrections of goods documents).
CREATE INDEX IX_Sverka_tbSpravka_Mes
    ON buh.dbo.tbSpravka (Mes)
    INCLUDE (IdPredpr, NumDoc, NumDocPart, DataDoc, DataDocPart, IdSchetSubSchetDt,
             IdSchetSubSchetKt, Summ, PrizRej, IdPrizLog, IdNameUsl, sv);

-- The VAT of a note document is read from its lines of any month: by the organisation and
-- the date of the partner's document or, without it, the line's own date.
CREATE INDEX IX_Sverka_tbSpravka_Doc
    ON buh.dbo.tbSpravka (IdPredpr, DataDocPart, DataDoc)
    INCLUDE (NumDoc, NumDocPart, IdSchetSubSchetDt, IdSchetSubSchetKt, Summ);

-- Note lines and VAT postings of an annulled invoice: found by the invoice number.
CREATE INDEX IX_Sverka_tbSpravka_NSF ON buh.dbo.tbSpravka (NSF) INCLUDE (Mes);

-- Invoices of the period by their transaction date (the other way in is the date of the
-- document they name, below).
CREATE INDEX IX_Sverka_invoices_DateTransaction
    ON MainDataBase.dbo.invoices (DateTransaction)
    INCLUDE (DocumentType, invoice, IdRecipient, sv, TotalCost, TotalVat, TotalCostVat);

-- Corrected invoices of the period that name an invoice of the selection.
CREATE INDEX IX_Sverka_invoices_invoice
    ON MainDataBase.dbo.invoices (invoice)
    INCLUDE (DocumentType, DateTransaction, sv, TotalCostVat);

-- Reconciled invoices, among which the batch looks for those annulled since: few rows.
CREATE INDEX IX_Sverka_invoices_Reconciled
    ON MainDataBase.dbo.invoices (IdSender, CompilingYear, Number)
    WHERE sv = 1;

-- The documents an invoice names, by the invoice's key, with what the matching reads.
CREATE INDEX IX_Sverka_Documents_Invoice
    ON MainDataBase.dbo.Documents (IdSender, CompilingYear, Number)
    INCLUDE (DocNumber, DocDate, Seria);

-- Invoices whose document is dated in the period, with what the matching reads.
CREATE INDEX IX_Sverka_Documents_DocDate
    ON MainDataBase.dbo.Documents (DocDate)
    INCLUDE (IdSender, CompilingYear, Number, DocNumber, Seria);

-- The portal status of an invoice, by the invoice's key.
CREATE INDEX IX_Sverka_history_Invoice
    ON MainDataBase.dbo.history (IdSender, CompilingYear, Number)
    INCLUDE (InvStatus);

-- The annulled invoices, which the batch looks for in any year: by their status.
CREATE INDEX IX_Sverka_history_InvStatus
    ON MainDataBase.dbo.history (InvStatus)
    INCLUDE (IdSender, CompilingYear, Number);

-- The VAT lines of an invoice by rate, by the invoice's key.
CREATE INDEX IX_Sverka_roster_Invoice
    ON MainDataBase.dbo.roster (IdSender, CompilingYear, Number)
    INCLUDE (IdRateType, Rate, SummaVat);
