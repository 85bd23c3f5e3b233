-- General database GEN16.MDB, shared with the other programs of the family. The build lays it
-- out as the template _GEN16.MDB in the year folder, and the database analysis compares the
-- GEN16.MDB of the user with that template, table by table, field by field and index by index.

-- Jet DDL, one statement per ";". Column order is the order of the fields of the window that
-- keeps the table, then the columns that only code writes: copies by field list and by position
-- depend on it. Where a column has no type of its own, the type comes from the format code of
-- its window field (README.md).

-- Taxpayers, one row per code, shared by every program of the family (flags Apl1 to Apl5).
-- Kept by the taxpayer window: its fields in window order, then the family flags of its check
-- boxes, the currency letter that a new taxpayer gets, and the holidays and weekday shares that
-- the daily-income generator stores. Read through the shared taxpayer recordset by nearly every
-- window: the forms and their imports, the listings, the exchange files and the code utilities.
CREATE TABLE [Contribuyentes] (
    [Codigo] TEXT(9),                     -- format "A09"
    [Apellido1] TEXT(50),                 -- format "A50"
    [Apellido2] TEXT(20),                 -- format "A20"
    [Nombre] TEXT(15),                    -- format "A15"
    [Telefono] TEXT(15),                  -- format "A15"
    [Email] TEXT(50),                     -- format "A50"
    [Siglas] TEXT(2),                     -- format "A02"
    [Domicilio] TEXT(40),                 -- format "A40"
    [Numero] TEXT(4),                     -- format "A04"
    [Escalera] TEXT(2),                   -- format "A02"
    [Piso] TEXT(2),                       -- format "A02"
    [Puerta] TEXT(2),                     -- format "A02"
    [CodigoPostal] TEXT(5),               -- format "A05"
    [Poblacion] TEXT(40),                 -- format "A40"
    [Provincia] TEXT(40),                 -- format "A40"
    [BancoEntidad] TEXT(4),               -- format "A04"
    [CodigoAdministracion] TEXT(5),       -- format "A05"
    [AdministracionHacienda] TEXT(20),    -- format "A20"
    [DelegacionHacienda] TEXT(15),        -- format "A15"
    [Nif] TEXT(9),                        -- format "A09"
    [Notas] MEMO,                         -- format "M20": long text, edited in the notes window
    [IvaTrimestre4] TEXT(1),              -- format "LA1", list IVA4TRI: "C"/"D"
    [BancoOficina] TEXT(4),               -- format "A04"
    [BancoDC] TEXT(2),                    -- format "A02"
    [BancoCuenta] TEXT(10),               -- format "A10"
    [Fax] TEXT(15),                       -- format "A15"
    [CodigoPoblacion] TEXT(5),            -- format "A05"
    [SociedadCivil] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [CodigoPais] TEXT(2),                 -- format "A02"
    [PersonaContacto] TEXT(60),           -- format "A60"
    [TelefonoContacto] TEXT(9),           -- format "A09"
    [CodigoAdministracionIGIC] TEXT(5),   -- format "A05"
    [CuentaCorrienteTributaria] TEXT(2),  -- format "LA2", list SINO: "No"/"Sí"
    [Observaciones] TEXT(99),             -- format "A99"
    [LetrasEtiqueta] TEXT(4),             -- format "A04"
    [DomiciliaPago] TEXT(2),              -- format "LA2", list SINO: "No"/"Sí"
    [IVAMensual] TEXT(2),                 -- format "LA2", list SINO: "No"/"Sí"
    [PagoHipoteca] TEXT(2),               -- format "LA1", list HIPOTECA: "No"/"Sí" (older rows may hold "GE")
    [Discapacidad] SHORT,                 -- format "N02": integer of 2 digits, degree in percent
    [CodigoPoblacionIGIC] TEXT(5),        -- format "A05"
    [Movil] TEXT(15),                     -- format "A15"
    [BancoIBAN] TEXT(4),                  -- format "A04"
    [Apl1] SHORT,                         -- family flag of this program, 1 when it uses the taxpayer (check box 0/1); type not given; chosen
    [Apl2] SHORT,                         -- family flag of program 2, 0 or 1
    [Apl3] SHORT,                         -- family flag of program 3, 0 or 1
    [Apl4] SHORT,                         -- family flag of program 4, 0 or 1
    [Apl5] SHORT,                         -- family flag of program 5, 0 or 1
    [Moneda] TEXT(1),                     -- "E" on new taxpayers; length not given; chosen
    [Fiestas] MEMO,                       -- closed days, "ddmm," each: the Sundays of a year alone pass 255 characters
    [Porcentaje1] CURRENCY,               -- share of the income of each Monday, in percent (daily-income generator)
    [Porcentaje2] CURRENCY,               -- share of the income of each Tuesday, in percent (daily-income generator)
    [Porcentaje3] CURRENCY,               -- share of the income of each Wednesday, in percent (daily-income generator)
    [Porcentaje4] CURRENCY,               -- share of the income of each Thursday, in percent (daily-income generator)
    [Porcentaje5] CURRENCY,               -- share of the income of each Friday, in percent (daily-income generator)
    [Porcentaje6] CURRENCY,               -- share of the income of each Saturday, in percent (daily-income generator)
    [Porcentaje7] CURRENCY                -- share of the income of each Sunday, in percent (daily-income generator)
);
CREATE UNIQUE INDEX [Principal] ON [Contribuyentes] ([Codigo]) WITH PRIMARY;

-- Filing history: per taxpayer and model, the result of each filed quarter. Written by the
-- telematic-file writers when a return is produced, read by the filing notices of the taxpayer
-- window. Start-up creates it with these two statements when a general database lacks it.
CREATE TABLE [Historico] (
    [Codigo] TEXT(9),
    [Modelo] TEXT(9),
    [Trimestre1] CURRENCY,  -- 0 = not filed; a filed zero result is stored as 99999
    [Trimestre2] CURRENCY,
    [Trimestre3] CURRENCY,
    [Trimestre4] CURRENCY
);
CREATE UNIQUE INDEX [Principal] ON [Historico] ([Codigo], [Modelo]) WITH PRIMARY;

-- Models each taxpayer has to file. Kept by the models window (folder 12 of the taxpayer
-- window), read by the filing notices. Shared with the family.
CREATE TABLE [Avisos] (
    [Codigo] TEXT(9),  -- taxpayer code
    [Modelo] TEXT(3)   -- model number, three characters, without "E"
);
CREATE UNIQUE INDEX [Principal] ON [Avisos] ([Codigo], [Modelo]) WITH PRIMARY;
