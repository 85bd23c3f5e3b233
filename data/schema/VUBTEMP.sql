-- Scratch database VUBTemp.MDB, private to the user, created at start-up and deleted at exit.
-- It has no template: the program creates these work tables itself when it needs them.
-- Jet DDL, one statement per ";".

-- Work table of the official books, in the scratch database. Each listing of entries drops it
-- when present and creates it again with these two statements, writes the rows to print for its
-- run (Id), and the report layouts read it through the scratch connection. The main window drops
-- it after every listing. Every text column accepts empty values.
CREATE TABLE [LibroRegistro] (
    [Id] TEXT(20),                      -- listing run that wrote the row
    [Contador] COUNTER,                 -- order of writing
    [Fecha] DATETIME,
    [FechaFactura] DATETIME,
    [Numero] TEXT(15),                  -- invoice number, series and number, or register number
    [SerieFactura] TEXT(3),
    [NumeroFactura] TEXT(9),
    [NifClienteProveedor] TEXT(9),
    [NombreClienteProveedor] TEXT(40),
    [ImporteFactura] CURRENCY,
    [BaseImponible] CURRENCY,
    [PorcentajeIva] CURRENCY,
    [CuotaIva] CURRENCY,
    [IvaDeducible] TEXT(2),             -- "Sí", "No", "Ex"
    [PorcentajeEquiva] CURRENCY,
    [CuotaEquivalencia] CURRENCY,
    [Concepto] TEXT(40),
    [Comentario] TEXT(40),
    [Retencion] CURRENCY,
    [Importe1] CURRENCY,                -- amount per concept number
    [Importe2] CURRENCY,
    [Importe3] CURRENCY,
    [Importe4] CURRENCY,
    [Importe5] CURRENCY,
    [Importe6] CURRENCY,
    [Importe7] CURRENCY,
    [Importe8] CURRENCY,
    [Importe9] CURRENCY,
    [Importe10] CURRENCY,
    [Importe11] CURRENCY,
    [Importe12] CURRENCY,
    [Importe13] CURRENCY,
    [Importe14] CURRENCY,
    [Importe15] CURRENCY,
    [Movimiento] LONG,                  -- Contador of the entry the row comes from
    [Trimestre] LONG,                   -- year and quarter of the printed date: 20161 .. 20164
    [FechaCobro] DATETIME,              -- cash criterion: the collection or payment
    [ImporteCobro] CURRENCY,
    [MedioCobro] TEXT(10),              -- its means, as the entry window shows it
    [CuentaCobro] TEXT(32)
);
CREATE UNIQUE INDEX [Principal] ON [LibroRegistro] ([Id], [Contador]) WITH PRIMARY;
