-- Database "MainDataBase": organisations, settings, the chart of accounts and its analytics,
-- and the electronic VAT invoices (ЭСЧФ) that the portal client downloads.
-- Text columns compare case-insensitively under the server's collation, which every suite
-- connection registers. Sums are decimal(18,2), dates ISO-8601 text in one form only:
-- "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS" for a time other than midnight. Dates compare as text
-- here, so "2026-11-30 00:00:00" would fall outside a period ending on 2026-11-30 and differ
-- from "2026-11-30"; every date column refuses any other form.

-- Organisations: partners, their payers (IdPlat), banks (KodMFO), the own company and its
-- second registration (own UNN with DopUNN "8000").
CREATE TABLE tbPredpr (
    IdPredpr        INTEGER PRIMARY KEY,
    NamePredpr      varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    NamePredprShort varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    UNN             varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DopUNN          varchar(10) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdPlat          int,          -- payer organisation in whose name the partner is reconciled
    KodMFO          varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS, -- bank code: set for banks only
    OKPO            varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    RSchet          varchar(34) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    Adres           varchar(250) COLLATE SQL_Latin1_General_CP1251_CI_AS
);
CREATE INDEX IX_tbPredpr_UNN ON tbPredpr (UNN, DopUNN);
CREATE INDEX IX_tbPredpr_IdPlat ON tbPredpr (IdPlat);
CREATE INDEX IX_tbPredpr_NamePredpr ON tbPredpr (NamePredpr);

-- Settings of the own company: one row naming it.
CREATE TABLE tbNastrPredpr (
    IdNastrPredpr INTEGER PRIMARY KEY,
    IdPredpr      int NOT NULL
);

-- Electronic invoices. Type 1 original, 2 additional and 3 corrected; types 2 and 3 name the
-- earlier invoice (its NSF) in "invoice". sv/DateSv mark a reconciled invoice, DateSpr the
-- day of its VAT postings. Stored in the order of its key, as the server's clustered primary
-- key stores it: a reconciliation then finds the documents, status and lines of the invoices
-- it reads in one forward pass over their indexes.
CREATE TABLE invoices (
    IdSender        int NOT NULL,
    CompilingYear   int NOT NULL,
    Number          bigint NOT NULL,
    DocumentType    tinyint,
    invoice         varchar(25) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    IdRecipient     int,
    DateIssuance    datetime
        CHECK (DateIssuance IS date(DateIssuance) OR (DateIssuance IS datetime(DateIssuance) AND time(DateIssuance) <> '00:00:00')),
    DateTransaction datetime
        CHECK (DateTransaction IS date(DateTransaction) OR (DateTransaction IS datetime(DateTransaction) AND time(DateTransaction) <> '00:00:00')),
    TotalCost       decimal(18,2),
    TotalVat        decimal(18,2),
    TotalCostVat    decimal(18,2),
    sv              bit DEFAULT 0,
    DateSv          datetime
        CHECK (DateSv IS date(DateSv) OR (DateSv IS datetime(DateSv) AND time(DateSv) <> '00:00:00')),
    DateSpr         datetime
        CHECK (DateSpr IS date(DateSpr) OR (DateSpr IS datetime(DateSpr) AND time(DateSpr) <> '00:00:00')),
    PRIMARY KEY (IdSender, CompilingYear, Number)
) WITHOUT ROWID;
-- The invoices of a period by their key, with their recipient and type.
CREATE INDEX IX_invoices_DateTransaction
    ON invoices (DateTransaction, IdSender, CompilingYear, Number, IdRecipient, DocumentType);
CREATE INDEX IX_invoices_IdRecipient ON invoices (IdRecipient);
CREATE INDEX IX_invoices_invoice ON invoices (invoice);

-- The documents (waybills, acts) an invoice names.
CREATE TABLE Documents (
    IdDocument    INTEGER PRIMARY KEY,
    IdSender      int NOT NULL,
    CompilingYear int NOT NULL,
    Number        bigint NOT NULL,
    DocTypeCode   int,
    BlankCode     varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    Seria         varchar(25) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DocNumber     varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    DocDate       datetime
        CHECK (DocDate IS date(DocDate) OR (DocDate IS datetime(DocDate) AND time(DocDate) <> '00:00:00'))
);
-- The index carries what a reconciliation reads of a document, so the table is not visited.
CREATE INDEX IX_Documents_Invoice
    ON Documents (IdSender, CompilingYear, Number, DocNumber, DocDate, Seria);
-- The documents of a period, with their invoice's key and what a reconciliation reads.
CREATE INDEX IX_Documents_DocDate
    ON Documents (DocDate, IdSender, CompilingYear, Number, DocNumber, Seria);

-- The goods and services lines of an invoice with their VAT: IdRateType 1 = fixed rate
-- (Rate 10, 20, 25), 4 = calculated rate.
CREATE TABLE roster (
    IdRoster      INTEGER PRIMARY KEY,
    IdSender      int NOT NULL,
    CompilingYear int NOT NULL,
    Number        bigint NOT NULL,
    Name          varchar(250) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    Count         decimal(18,3),
    Cost          decimal(18,2),
    IdRateType    tinyint,
    Rate          decimal(5,2),
    SummaVat      decimal(18,2),
    CostVat       decimal(18,2)
);
-- The index carries the VAT by rate that a reconciliation reads.
CREATE INDEX IX_roster_Invoice
    ON roster (IdSender, CompilingYear, Number, IdRateType, Rate, SummaVat);

-- Status of an invoice on the portal: 6 and 7 annulled, 5 and 9 not reconciled either.
CREATE TABLE history (
    IdHistory     INTEGER PRIMARY KEY,
    IdSender      int NOT NULL,
    CompilingYear int NOT NULL,
    Number        bigint NOT NULL,
    InvStatus     int,
    DateStatus    datetime
        CHECK (DateStatus IS date(DateStatus) OR (DateStatus IS datetime(DateStatus) AND time(DateStatus) <> '00:00:00'))
);
-- The index carries the status a reconciliation reads.
CREATE INDEX IX_history_Invoice ON history (IdSender, CompilingYear, Number, InvStatus);
-- The invoices of a status (the annulled ones, which a reconciliation repairs).
CREATE INDEX IX_history_InvStatus ON history (InvStatus, IdSender, CompilingYear, Number);

-- Closed months of the books: one row per month.
CREATE TABLE tbZakrPeriod (
    IdZakrPeriod  INTEGER PRIMARY KEY,
    Zakritie_Date datetime NOT NULL
        CHECK (Zakritie_Date IS date(Zakritie_Date) OR (Zakritie_Date IS datetime(Zakritie_Date) AND time(Zakritie_Date) <> '00:00:00'))
);
CREATE INDEX IX_tbZakrPeriod_Date ON tbZakrPeriod (Zakritie_Date);

-- Currencies.
CREATE TABLE tbNameVal (
    id$R    INTEGER PRIMARY KEY,
    name$   char(50) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    nameKR$ char(10) COLLATE SQL_Latin1_General_CP1251_CI_AS
);

-- Chart of accounts: account and sub-account. SchetPriz is the kind of its analytics
-- (2, 9 bank; 3, 10 cash and staff; 4, 5 general with a VAT rate).
CREATE TABLE tbSprSchet (
    idSchetSubSchet INTEGER PRIMARY KEY,
    kodSchet        smallint NOT NULL,
    kodSubSchet     int NOT NULL,
    nameSchet       varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    SchetPriz       tinyint,
    PrizBlok        bit NOT NULL DEFAULT 0,
    IdPrizLog       int
);
CREATE UNIQUE INDEX IX_tbSprSchet_Kod ON tbSprSchet (kodSchet, kodSubSchet);

-- Permitted postings (account pairs); PrizBlok other than 0 = blocked.
CREATE TABLE tbSprRazrProv (
    idRazrProv        INTEGER PRIMARY KEY,
    idSchetSubSchetDT int NOT NULL,
    idSchetSubSchetKT int NOT NULL,
    PrizBlok          bit NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IX_tbSprRazrProv_Schet ON tbSprRazrProv (idSchetSubSchetDT, idSchetSubSchetKT);

-- Bank analytics: the bank accounts of an account (kod = idPrizBank).
CREATE TABLE tbSprAPrizBank (
    idPrizBank      INTEGER PRIMARY KEY,
    idSchetSubSchet int NOT NULL,
    idBank          int,          -- the bank, tbPredpr
    RSchet          varchar(34) COLLATE SQL_Latin1_General_CP1251_CI_AS
);
CREATE INDEX IX_tbSprAPrizBank_Schet ON tbSprAPrizBank (idSchetSubSchet);

-- Cash and staff analytics: the employees of an account (kod = TabN).
CREATE TABLE tbSprAPrizKassa (
    idPrizKassa     INTEGER PRIMARY KEY,
    idSchetSubSchet int NOT NULL,
    TabN            varchar(10) COLLATE SQL_Latin1_General_CP1251_CI_AS
);
CREATE INDEX IX_tbSprAPrizKassa_Schet ON tbSprAPrizKassa (idSchetSubSchet);

-- Employees by personnel number.
CREATE TABLE Spr_Works (
    TabN varchar(10) COLLATE SQL_Latin1_General_CP1251_CI_AS PRIMARY KEY,
    fio  varchar(100) COLLATE SQL_Latin1_General_CP1251_CI_AS
);

-- General analytics of an account, with a VAT rate (kod = kodAPrizSchet, or TabN without one).
CREATE TABLE tbSprAprizSchet (
    idAPrizSchet    INTEGER PRIMARY KEY,
    idSchetSubSchet int NOT NULL,
    kodAPrizSchet   varchar(20) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    nameAPrizSchet  varchar(150) COLLATE SQL_Latin1_General_CP1251_CI_AS,
    idNDS           int,          -- tbSprNDS
    TabN            varchar(10) COLLATE SQL_Latin1_General_CP1251_CI_AS
);
CREATE INDEX IX_tbSprAprizSchet_Schet ON tbSprAprizSchet (idSchetSubSchet, kodAPrizSchet);

-- VAT rates in per cent.
CREATE TABLE tbSprNDS (
    idNds   INTEGER PRIMARY KEY,
    NDS     smallint,
    nameNDS varchar(50) COLLATE SQL_Latin1_General_CP1251_CI_AS
);
