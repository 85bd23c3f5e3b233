-- Rows the data template carries.

-- The entry classes, as the entry window names them.
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('I', 'Inversión');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('S', 'Suplidos');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('P', 'Provisión fondos');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('A', 'Alquileres');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('M', 'Amortización');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('E', 'Empleados');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('+', 'Resto Movimientos');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('F', 'Profesionales');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('B', 'Adq.intra. B.C.');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('C', 'Adq.intra. B.I.');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('D', 'Importaciones B.C.');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('G', 'Importaciones B.I.');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('H', 'Entrega Intracom.');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('X', 'Operac. no sujeta');
INSERT INTO [ClaseMovimientos] ([ClaseMov], [DescripcionMov]) VALUES ('K', 'Exportaciones');
