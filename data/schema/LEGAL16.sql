-- Legal and forms database _LEGAL16.MDB of the year folder: epigraph tables, form definitions,
-- help texts and tax scales. The program opens it read-only, except the epigraph window. The
-- build lays it out empty, its rows come with the installation.

-- Jet DDL, one statement per ";". Column order is the order of the fields of the window that
-- keeps the table, then the columns that only code writes: copies by field list and by position
-- depend on it. Where a column has no type of its own, the type comes from the format code of
-- its window field (README.md).

-- Objective-estimation epigraphs (register "R") with their modules: names, yield per unit and the
-- excess threshold. Read by the module and agricultural cards and by their yield computation,
-- kept by the epigraph window (the only place that opens the legal database for writing). The
-- cards seek Principal with currency "E", register, type and epigraph.
CREATE TABLE [LegalModulos] (
    [Moneda] TEXT(1),         -- currency, always "E"; length not given; chosen
    [Registro] TEXT(1),       -- "I" in LegalIVA and IGIC, "R" in LegalModulos; length not given; chosen
    [Tipo] TEXT(1),           -- "E" business, "A" agricultural ("P" professional in LegalIVA); length not given; chosen
    [Epigrafe] TEXT(5),       -- format "A05"
    [Descripcion] TEXT(40),   -- format "A40"
    [Descrip1L] TEXT(23),     -- format "A23", module name
    [Descrip2L] TEXT(23),     -- format "A23"
    [Descrip3L] TEXT(23),     -- format "A23"
    [Descrip4L] TEXT(23),     -- format "A23"
    [Descrip5L] TEXT(23),     -- format "A23"
    [Descrip6L] TEXT(23),     -- format "A23"
    [Descrip7L] TEXT(23),     -- format "A23"
    [Precio1] CURRENCY,       -- format "D0702": amount per unit
    [Precio2] CURRENCY,       -- format "D0702": an amount
    [Precio3] CURRENCY,       -- format "D0702": an amount
    [Precio4] CURRENCY,       -- format "D0702": an amount
    [Precio5] CURRENCY,       -- format "D0702": an amount
    [Precio6] CURRENCY,       -- format "D0702": an amount
    [Precio7] CURRENCY,       -- format "D0702": an amount
    [Exceso] CURRENCY,        -- format "D1102": yield threshold of the excess index
    [PorMinimo] CURRENCY,     -- format "D0502": minimum quota percentage
    [PorAgraria] DOUBLE,      -- format "B0105": agricultural index
    [PorTrimestre] CURRENCY   -- format "D0502": quarterly percentage
);
CREATE UNIQUE INDEX [Principal] ON [LegalModulos] ([Moneda], [Registro], [Tipo], [Epigrafe]) WITH PRIMARY;

-- Simplified-VAT epigraphs (register "I") with their modules, minimum and quarterly percentages
-- and agricultural index, read by the VAT card.
-- Same layout as LegalModulos, kept only by the epigraph window. Read-only everywhere else, sought
-- on Principal with currency "E", register, type and epigraph.
CREATE TABLE [LegalIVA] (
    [Moneda] TEXT(1),         -- currency, always "E"; length not given; chosen
    [Registro] TEXT(1),       -- "I" in LegalIVA and IGIC, "R" in LegalModulos; length not given; chosen
    [Tipo] TEXT(1),           -- "E" business, "A" agricultural ("P" professional in LegalIVA); length not given; chosen
    [Epigrafe] TEXT(5),       -- format "A05"
    [Descripcion] TEXT(40),   -- format "A40"
    [Descrip1L] TEXT(23),     -- format "A23", module name
    [Descrip2L] TEXT(23),     -- format "A23"
    [Descrip3L] TEXT(23),     -- format "A23"
    [Descrip4L] TEXT(23),     -- format "A23"
    [Descrip5L] TEXT(23),     -- format "A23"
    [Descrip6L] TEXT(23),     -- format "A23"
    [Descrip7L] TEXT(23),     -- format "A23"
    [Precio1] CURRENCY,       -- format "D0702": amount per unit
    [Precio2] CURRENCY,       -- format "D0702": an amount
    [Precio3] CURRENCY,       -- format "D0702": an amount
    [Precio4] CURRENCY,       -- format "D0702": an amount
    [Precio5] CURRENCY,       -- format "D0702": an amount
    [Precio6] CURRENCY,       -- format "D0702": an amount
    [Precio7] CURRENCY,       -- format "D0702": an amount
    [Exceso] CURRENCY,        -- format "D1102": yield threshold of the excess index
    [PorMinimo] CURRENCY,     -- format "D0502": minimum quota percentage
    [PorAgraria] DOUBLE,      -- format "B0105": agricultural index
    [PorTrimestre] CURRENCY   -- format "D0502": quarterly percentage
);
CREATE UNIQUE INDEX [Principal] ON [LegalIVA] ([Moneda], [Registro], [Tipo], [Epigrafe]) WITH PRIMARY;

-- Canary IGIC epigraphs (register "I"), read by the IGIC card.
-- Same layout as LegalModulos, kept only by the epigraph window. Read-only everywhere else, sought
-- on Principal with currency "E", register, type and epigraph.
-- Not the IGIC activities
-- table of the data database: each is always reached through its own database.
CREATE TABLE [IGIC] (
    [Moneda] TEXT(1),         -- currency, always "E"; length not given; chosen
    [Registro] TEXT(1),       -- "I" in LegalIVA and IGIC, "R" in LegalModulos; length not given; chosen
    [Tipo] TEXT(1),           -- "E" business, "A" agricultural ("P" professional in LegalIVA); length not given; chosen
    [Epigrafe] TEXT(5),       -- format "A05"
    [Descripcion] TEXT(40),   -- format "A40"
    [Descrip1L] TEXT(23),     -- format "A23", module name
    [Descrip2L] TEXT(23),     -- format "A23"
    [Descrip3L] TEXT(23),     -- format "A23"
    [Descrip4L] TEXT(23),     -- format "A23"
    [Descrip5L] TEXT(23),     -- format "A23"
    [Descrip6L] TEXT(23),     -- format "A23"
    [Descrip7L] TEXT(23),     -- format "A23"
    [Precio1] CURRENCY,       -- format "D0702": amount per unit
    [Precio2] CURRENCY,       -- format "D0702": an amount
    [Precio3] CURRENCY,       -- format "D0702": an amount
    [Precio4] CURRENCY,       -- format "D0702": an amount
    [Precio5] CURRENCY,       -- format "D0702": an amount
    [Precio6] CURRENCY,       -- format "D0702": an amount
    [Precio7] CURRENCY,       -- format "D0702": an amount
    [Exceso] CURRENCY,        -- format "D1102": yield threshold of the excess index
    [PorMinimo] CURRENCY,     -- format "D0502": minimum quota percentage
    [PorAgraria] DOUBLE,      -- format "B0105": agricultural index
    [PorTrimestre] CURRENCY   -- format "D0502": quarterly percentage
);
CREATE UNIQUE INDEX [Principal] ON [IGIC] ([Moneda], [Registro], [Tipo], [Epigrafe]) WITH PRIMARY;

-- Form definitions: one row per box of a form page, with its place on the page picture and its
-- definition. Read by the official form window when it loads a form (all rows of a model and
-- period, in key order).
CREATE TABLE [Posiciones] (
    [Modelo] TEXT(4),     -- model code and "E"; length not given; chosen
    [Tipo] TEXT(2),       -- period the rows serve; "1" serves any period without rows of its own
    [Hoja] SHORT,         -- page, from 1
    [TabCampo] SHORT,     -- slot of the box on its page (tab order), from 0
    [IndexCampo] SHORT,   -- box number 0 to 200
    [TipoCampo] TEXT(1),  -- "A", "F", "N", "P", "D", "X" or "n"
    [NumCar] SHORT,       -- characters that may be typed
    [Accesible] YESNO,    -- the user may edit the box
    [PCurrX] SHORT,       -- position and size on the page picture, twips
    [PCurrY] SHORT,
    [PAncho] SHORT,
    [PAlto] SHORT,
    [Calculo] MEMO        -- box definition, may be empty; can outgrow a text column
);
CREATE UNIQUE INDEX [Principal] ON [Posiciones] ([Modelo], [Tipo], [Hoja], [TabCampo]) WITH PRIMARY;

-- Help texts of the boxes of the forms, sought by key when a form is loaded.
CREATE TABLE [Ayudas] (
    [Clave] TEXT(8),  -- model code without "E", page in two digits, box in three; column name not given; chosen
    [Ayuda] MEMO      -- help text; with CR LF it is a list of allowed values
);
CREATE UNIQUE INDEX [Principal] ON [Ayudas] ([Clave]) WITH PRIMARY;

-- Tax scales, one row per bracket, read in Indice order by the form engine (model 214). No seek
-- uses Principal: it keeps one row per bracket.
CREATE TABLE [Escalas] (
    [Modelo] TEXT(4),       -- model code and "E"; length not given; chosen
    [Indice] SHORT,         -- order of the brackets; type not given, chosen
    [Base] CURRENCY,        -- lower limit of the bracket
    [Cuota] CURRENCY,       -- tax due at the lower limit
    [Porcentaje] CURRENCY   -- rate above the lower limit, in percent
);
CREATE UNIQUE INDEX [Principal] ON [Escalas] ([Modelo], [Indice]) WITH PRIMARY;
