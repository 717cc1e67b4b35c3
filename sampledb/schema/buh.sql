-- Database "buh": the bookkeeping of the company (SQLite form of the accounting database).
-- Text columns compare case-insensitively under the server's collation, which every suite
-- connection registers. Sums are decimal(18,2), dates ISO-8601 text in one form only:
-- "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" for a time other than midnight. Dates compare as text
-- here, so "2026-11-30 00:00:00" would fall outside a period ending on 2026-11-30 and differ
-- from "2026-11-30"; every date column refuses any other form.

-- Goods reports: the object (shop, warehouse) a goods document belongs to.
CREATE TABLE tbTovOtSh (
    IdTovOt     INTEGER PRIMARY KEY,
    IdPredprOb  int,            -- the object, MainDataBase..tbPredpr
    DateBeg     datetime
        CHECK (DateBeg IS date(DateBeg) OR (DateBeg IS datetime(DateBeg) AND time(DateBeg) <> '00:00:00')),
    DateEnd     datetime
        CHECK (DateEnd IS date(DateEnd) OR (DateEnd IS datetime(DateEnd) AND time(DateEnd) <> '00:00:00')),
    NumTovOt    varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS
);
CREATE INDEX IX_tbTovOtSh_IdPredprOb ON tbTovOtSh (IdPredprOb);

-- Goods documents (waybills): 9 incoming, 10 outgoing; sv/NSF mark a reconciled document.
CREATE TABLE tbTovOt (
    IdDoc       INTEGER PRIMARY KEY,
    IdTovOt     int,            -- goods report, tbTovOtSh
    IdTipDoc    tinyint NOT NULL,
    IdPredprPar int,            -- the partner organisation, MainDataBase..tbPredpr
    NumDocTov   varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    Seria       varchar(25) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DateDoc     datetime
        CHECK (DateDoc IS date(DateDoc) OR (DateDoc IS datetime(DateDoc) AND time(DateDoc) <> '00:00:00')),
    Tara1       decimal(18,2),  -- tare amount as booked
    TaraR1      decimal(18,2),  -- tare amount at retail price
    sv          bit DEFAULT 0,
    NSF         varchar(30) COLLATE SQL_Latin1_General_CP1251_CI_AS
);
CREATE INDEX IX_tbTovOt_DateDoc ON tbTovOt (DateDoc);
CREATE INDEX IX_tbTovOt_IdPredprPar ON tbTovOt (IdPredprPar, DateDoc);
CREATE INDEX IX_tbTovOt_IdTovOt ON tbTovOt (IdTovOt);
CREATE INDEX IX_tbTovOt_NSF ON tbTovOt (NSF);

-- Sums of a goods document per debit/credit account pair (MainDataBase..tbSprSchet ids).
CREATE TABLE tbSumTovOt (
    IdSumTovOt        INTEGER PRIMARY KEY,
    IdDoc             int NOT NULL,
    IdSchetSubschetDt int,
    IdSchetSubschetKt int,
    Summ              decimal(18,2)
);
CREATE INDEX IX_tbSumTovOt_IdDoc ON tbSumTovOt (IdDoc);
CREATE INDEX IX_tbSumTovOt_Schet ON tbSumTovOt (IdSchetSubschetDt, IdSchetSubschetKt);

-- Accounting-note lines (бухгалтерские справки): one posting each; PrizRej 1 = in force.
-- Postings formed by the reconciliation carry "Y "/"N " and the invoice number in NSF.
CREATE TABLE tbSpravka (
    NumZap            INTEGER PRIMARY KEY,
    NumBuhSpr         int,          -- number of the note
    Mes               datetime      -- posting date (month of the books)
        CHECK (Mes IS date(Mes) OR (Mes IS datetime(Mes) AND time(Mes) <> '00:00:00')),
    NumDoc            varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DataDoc           datetime
        CHECK (DataDoc IS date(DataDoc) OR (DataDoc IS datetime(DataDoc) AND time(DataDoc) <> '00:00:00')),
    NumDocPart        varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS, -- number on the partner's document
    DataDocPart       datetime
        CHECK (DataDocPart IS date(DataDocPart) OR (DataDocPart IS datetime(DataDocPart) AND time(DataDocPart) <> '00:00:00')),
    IdPredpr          int,          -- MainDataBase..tbPredpr
    IdSchetSubSchetDt int,
    PrizAuDt          varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS, -- debit analytic code
    IdSchetSubSchetKt int,
    PrizAuKt          varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS, -- credit analytic code
    Summ              decimal(18,2),
    PrizRej           tinyint,
    Id$R              smallint,     -- currency, MainDataBase..tbNameVal
    IdNDSDt           int,          -- VAT rates, MainDataBase..tbSprNDS
    IdNDSKt           int,
    IdPrizLog         int,          -- kind of the note line (15: services of the host program)
    IdNameUsl         int,          -- kind of service
    sv                bit DEFAULT 0,
    NSF               varchar(30) COLLATE SQL_Latin1_General_CP1251_CI_AS
);
CREATE INDEX IX_tbSpravka_Mes ON tbSpravka (Mes);
CREATE INDEX IX_tbSpravka_IdPredpr ON tbSpravka (IdPredpr, Mes);
CREATE INDEX IX_tbSpravka_NumBuhSpr ON tbSpravka (NumBuhSpr, Mes);
CREATE INDEX IX_tbSpravka_NSF ON tbSpravka (NSF, Mes);
-- The lines of one organisation's document, by the date of the partner's document or, without
-- it, by the line's own.
CREATE INDEX IX_tbSpravka_Doc ON tbSpravka (IdPredpr, DataDocPart, DataDoc);

-- Directory of the reconciliation: account pairs counted as goods amount (Prizn 0) or VAT (1).
CREATE TABLE tbSFSverka (
    idSFSverka        INTEGER PRIMARY KEY AUTOINCREMENT,
    idSchetSubSchetDT int,
    idSchetSubSchetKT int,
    Prizn             bit
);
CREATE INDEX IX_tbSFSverka_Schet ON tbSFSverka (idSchetSubSchetDT, idSchetSubSchetKT);

-- Directory of VAT postings formed at the export; the insert lists values in column order.
CREATE TABLE tbSFProvNDS (
    id1     INTEGER PRIMARY KEY AUTOINCREMENT,
    idDT    int,
    idKT    int,
    AUDT    varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    AUKT    varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    PrNDS   smallint NOT NULL DEFAULT 0,
    NumSpr  int,
    IdNDSDt int,
    IdNDSKt int
);
CREATE INDEX IX_tbSFProvNDS_idKT ON tbSFProvNDS (idKT);

-- One posting is stored once. The server's unique index treats nulls as equal and ignores
-- trailing blanks and reports "Cannot insert duplicate key"; these triggers keep that rule
-- and that message.
CREATE TRIGGER TR_tbSFProvNDS_Unique_Insert BEFORE INSERT ON tbSFProvNDS
WHEN EXISTS (SELECT 1 FROM tbSFProvNDS p
             WHERE p.idDT IS NEW.idDT AND p.idKT IS NEW.idKT
               AND rtrim(p.AUDT) COLLATE SQL_Latin1_General_CP1251_CI_AS IS rtrim(NEW.AUDT)
               AND rtrim(p.AUKT) COLLATE SQL_Latin1_General_CP1251_CI_AS IS rtrim(NEW.AUKT)
               AND p.PrNDS IS NEW.PrNDS)
BEGIN
    SELECT RAISE(ABORT, 'Cannot insert duplicate key row in object ''dbo.tbSFProvNDS'' with unique index ''IX_tbSFProvNDS_Posting''.');
END;
CREATE TRIGGER TR_tbSFProvNDS_Unique_Update BEFORE UPDATE ON tbSFProvNDS
WHEN EXISTS (SELECT 1 FROM tbSFProvNDS p
             WHERE p.id1 <> OLD.id1
               AND p.idDT IS NEW.idDT AND p.idKT IS NEW.idKT
               AND rtrim(p.AUDT) COLLATE SQL_Latin1_General_CP1251_CI_AS IS rtrim(NEW.AUDT)
               AND rtrim(p.AUKT) COLLATE SQL_Latin1_General_CP1251_CI_AS IS rtrim(NEW.AUKT)
               AND p.PrNDS IS NEW.PrNDS)
BEGIN
    SELECT RAISE(ABORT, 'Cannot insert duplicate key row in object ''dbo.tbSFProvNDS'' with unique index ''IX_tbSFProvNDS_Posting''.');
END;
