#include "entries/acumulacion.h"
#include "forms/engine/registro_datos.h"
#include "forms/import/importar_347.h"
#include "forms/import/libro_303.h"

// The withholding returns on rents and the 347 read one book, each declaring what the law gives
// it: the 115 and the 180 the rents of lessors that bore a withholding (art. 101.8 LIRPF), the 347
// the operations with third parties above 3.005,06 that art. 33.2 of Real Decreto 1065/2007 does
// not leave out (rents that bore a withholding, imports, exports, intra-community operations,
// payrolls). Through the accumulation and the form window's import.
namespace terceros_ley {

class TercerosLey : public Libro303 {
protected:
    void SetUp() override {
        Fila(QStringLiteral("Actividades Directas"),
             {{QStringLiteral("TipoActividad"), QStringLiteral("E")},
              {QStringLiteral("CodigoPostal"), QStringLiteral("42001")}});
        directa = UltimoContador("Actividades Directas");
    }

    qint64 Tercero(const char* nif, const char* nombre) {
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) VALUES (?, ?, ?)"),
                        {kCodigo303, QString::fromLatin1(nif), QString::fromUtf8(nombre)});
        return UltimoContador("ClientesProveedores");
    }

    struct Apunte {
        const char* tipo = "G";
        const char* clase = "+";
        int mes = 1;
        double base = 0, cuota = 0, retencion = 0;
        const char* nif = "";
        qint64 tercero = 0;
        const char* caja = ""; // "Z" under the cash criterion
        const char* marca347 = "Sí";
    };
    void Entrada(const Apunte& a) {
        const QDate fecha(2016, a.mes, 10);
        DbDatos.execute(
            QStringLiteral("INSERT INTO Movimientos (Codigo, TipoActividad, NumeroActividad, TipoIG, "
                           "ClaseMov, RegimenIva, Fecha, FechaFactura, BaseImponible1, CuotaIva1, "
                           "IvaDeducible1, IRPF1, ImporteFactura, Retencion, NifClienteProveedor, "
                           "ContadorClienteProveedor, C3471, ClaveCriterioCaja, ImporteCriterioCaja, "
                           "FechaCobroCriterioCaja) VALUES (?, 'D', ?, ?, ?, 'G', ?, ?, ?, ?, 'Sí', "
                           "'Sí', ?, ?, ?, ?, ?, ?, ?, ?)"),
            {kCodigo303, directa, QString::fromLatin1(a.tipo), QString::fromLatin1(a.clase), fecha,
             fecha, Dinero(a.base), Dinero(a.cuota), Dinero(a.base + a.cuota - a.retencion),
             Dinero(a.retencion), QString::fromLatin1(a.nif), a.tercero, QString::fromUtf8(a.marca347),
             QString::fromLatin1(a.caja), Dinero(a.base + a.cuota), fecha});
    }

    void Acumular() {
        PeticionAcumulacion p;
        p.codigo = kCodigo303;
        p.tipoActividad = QStringLiteral("D");
        p.numeroActividad = directa;
        AcumularMovimientos(DbDatos, p);
    }

    void Resumen(const char* modelo) {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("975000000"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("Ana García"));
        ImportarImpreso(QString::fromLatin1(modelo), QStringLiteral("A"), {.importar = ImportarDatosResumenes});
    }

    // The 347's declared operations as the form shows them: NIF, key, rent mark, cash mark and
    // amount.
    QStringList Declarados347() const {
        QStringList r;
        for (int hoja = 1; hoja <= 30; ++hoja)
            for (int k = 0; k < 4; ++k) {
                const int b = 1 + 25 * k;
                if (Texto(hoja, b + 8).trimmed().isEmpty()) continue;
                r << QStringLiteral("%1 %2%3%4 %5")
                         .arg(Texto(hoja, b + 1).trimmed(), Texto(hoja, b + 8).trimmed(),
                              Texto(hoja, b + 9).trimmed().isEmpty() ? QString() : QStringLiteral(" local"),
                              Texto(hoja, b + 11).trimmed().isEmpty() ? QString() : QStringLiteral(" caja"))
                         .arg(Casilla(hoja, b + 15), 0, 'f', 2);
            }
        r.sort();
        return r;
    }

    qint64 directa = 0;
};

// A rent of 1.200 a month paid from January to April to a lessor exempt from the withholding
// (none withheld), beside one of 1.000 a month to a lessor whose rents bore 19 %. The exempt
// lessor is in neither the 115 nor the 180 and the 347 declares his 4 × (1.200 + 252) = 5.808 as a
// rent (key A, premises); the other is in the 115 (1.000 × 3 and 570 in the first quarter) and
// the 180 (4.000, 760) and not in the 347.
TEST_F(TercerosLey, AlquilerSinRetencionSoloEnEl347) {
    const qint64 exento = Tercero("11111111H", "EXENTO");
    const qint64 retenido = Tercero("22222222J", "RETENIDO");
    for (int mes = 1; mes <= 4; ++mes) {
        Entrada({.clase = "A", .mes = mes, .base = 1200, .cuota = 252, .nif = "11111111H", .tercero = exento});
        Entrada({.clase = "A", .mes = mes, .base = 1000, .cuota = 210, .retencion = 190,
                 .nif = "22222222J", .tercero = retenido});
    }
    Acumular();
    Importar(QStringLiteral("115"), QStringLiteral("1"), false);
    EXPECT_DOUBLE_EQ(Casilla(1, 1), 1);
    EXPECT_DOUBLE_EQ(Casilla(1, 2), 3000);
    EXPECT_DOUBLE_EQ(Casilla(1, 3), 570);
    Resumen("180");
    EXPECT_DOUBLE_EQ(Casilla(11, 10), 1);
    EXPECT_EQ(Texto(1, 2), QStringLiteral("22222222J"));
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 4000);
    EXPECT_DOUBLE_EQ(Casilla(1, 9), 760);
    Resumen("347");
    EXPECT_EQ(Declarados347(), QStringList{QStringLiteral("11111111H A local 5808.00")});
}

// Rents that bore a withholding are the 180's on the tenant's side only: the 347 leaves out
// every rent paid to a lessor whose rents of the year bore one, as the 180 takes them all (art.
// 33.2 i) of Real Decreto 1065/2007, a return of the same content), whatever each entry's 347
// mark; the rents the taxpayer received are his own operations, which no return of his declares,
// so the 347 holds them and their premises whatever the tenant withheld. The threshold reads what
// the 347 declares.
TEST_F(TercerosLey, AlquileresConRetencionEn180YCobradosEn347) {
    // A lessor: 1.000 + 210 withheld 190 in January and February (not marked for the 347), then
    // 1.000 + 210 from March to June with nothing withheld (4.840, past the threshold). The 180:
    // 6.000 and 380, one lessor.
    const qint64 mixto = Tercero("66666666Q", "MIXTO");
    for (int mes = 1; mes <= 6; ++mes)
        Entrada({.clase = "A", .mes = mes, .base = 1000, .cuota = 210, .retencion = mes <= 2 ? 190.0 : 0.0,
                 .nif = "66666666Q", .tercero = mixto, .marca347 = mes <= 2 ? "No" : "Sí"});
    // A tenant that withheld 19 % of the 2.000 + 420 a month it paid from May to June.
    const qint64 inquilino = Tercero("77777777B", "INQUILINO");
    for (int mes = 5; mes <= 6; ++mes)
        Entrada({.tipo = "I", .clase = "A", .mes = mes, .base = 2000, .cuota = 420, .retencion = 380,
                 .nif = "77777777B", .tercero = inquilino});
    // Both sides with one party: the taxpayer's rent to him bore 19 % (1.500 + 315, 285 withheld),
    // his rent to the taxpayer too (1.800 + 378 in July and August, 342 withheld); purchases of
    // 1.000 + 210 from him stay under the threshold once his rent is the 180's.
    const qint64 ambos = Tercero("88888888Y", "AMBOS");
    Entrada({.clase = "A", .mes = 7, .base = 1500, .cuota = 315, .retencion = 285, .nif = "88888888Y",
             .tercero = ambos});
    Entrada({.clase = "+", .mes = 7, .base = 1000, .cuota = 210, .nif = "88888888Y", .tercero = ambos});
    for (int mes = 7; mes <= 8; ++mes)
        Entrada({.tipo = "I", .clase = "A", .mes = mes, .base = 1800, .cuota = 378, .retencion = 342,
                 .nif = "88888888Y", .tercero = ambos});
    Acumular();
    Resumen("180");
    EXPECT_DOUBLE_EQ(Casilla(11, 10), 2);
    EXPECT_EQ(Texto(1, 2), QStringLiteral("66666666Q"));
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 6 * 1000);
    EXPECT_DOUBLE_EQ(Casilla(1, 9), 2 * 190);
    Resumen("347");
    EXPECT_EQ(Declarados347(),
              (QStringList{QStringLiteral("77777777B B local %1").arg(2.0 * (2000 + 420), 0, 'f', 2),
                           QStringLiteral("88888888Y B local %1").arg(2.0 * (1800 + 378), 0, 'f', 2)}));
    // Each rent received has its premises on page 31: the tenants, in the order of their records.
    EXPECT_DOUBLE_EQ(Casilla(33, 3), 2);
    EXPECT_EQ(Texto(31, 4).trimmed(), QStringLiteral("77777777B"));
    EXPECT_DOUBLE_EQ(Casilla(31, 7), 2 * (2000 + 420));
    EXPECT_EQ(Texto(31, 27).trimmed(), QStringLiteral("88888888Y"));
    EXPECT_DOUBLE_EQ(Casilla(31, 30), 2 * (1800 + 378));
}

// Operations of one supplier marked for the 347: imports (5.000 + 1.050), intra-community
// acquisitions (6.000 + 1.260) and payrolls (12.000) are left out whatever the mark (art. 33.2:
// the 349 and the 190 declare the last ones); his ordinary purchases of 4.000 + 840 are declared.
TEST_F(TercerosLey, ClasesFueraDel347) {
    const qint64 proveedor = Tercero("B00000001", "PROVEEDOR");
    const struct {
        const char* clase;
        double base, cuota;
    } fuera[] = {{"D", 5000, 1050}, {"G", 5000, 1050}, {"B", 6000, 1260}, {"C", 6000, 1260},
                 {"K", 9000, 0},    {"H", 9000, 0},    {"E", 12000, 0}};
    for (const auto& f : fuera)
        Entrada({.clase = f.clase, .base = f.base, .cuota = f.cuota, .nif = "B00000001", .tercero = proveedor});
    Entrada({.clase = "+", .base = 4000, .cuota = 840, .nif = "B00000001", .tercero = proveedor});
    Acumular();
    Resumen("347");
    EXPECT_EQ(Declarados347(), QStringList{QStringLiteral("B00000001 A 4840.00")});
}

// Fees and other operations that bore an income-tax withholding are the 190's, declared by the
// payer: art. 33.2 of Real Decreto 1065/2007 leaves them out of the 347 of the payer and of the one
// paid, whatever their mark, under the cash criterion too; only rents received stay in (the
// lessor's premises). The threshold of 3.005,06 reads what the 347 declares. A fee of 1.000 + 210
// with 15 % withheld (150) is 1.210 in the 347's terms.
TEST_F(TercerosLey, RetenidosFueraDel347) {
    struct Caso {
        const char* que;
        QList<Apunte> apuntes; // of one party, NIF 44444444A
        QStringList declarados;
    };
    const auto honorario = [](const char* tipo, int mes, const char* caja = "") {
        return Apunte{.tipo = tipo, .mes = mes, .base = 1000, .cuota = 210, .retencion = 150,
                      .nif = "44444444A", .caja = caja};
    };
    const auto sinRetencion = [](const char* tipo, double base) {
        return Apunte{.tipo = tipo, .mes = 9, .base = base, .cuota = base * 0.21, .nif = "44444444A"};
    };
    const Caso casos[] = {
        {"cuatro honorarios pagados con retención (4 × 1.210 = 4.840): nada",
         {honorario("G", 1), honorario("G", 2), honorario("G", 3), honorario("G", 4)}, {}},
        {"cuatro honorarios pagados con retención y compras de 2.000 + 420: nada (2.420 ≤ 3.005,06)",
         {honorario("G", 1), honorario("G", 2), honorario("G", 3), honorario("G", 4), sinRetencion("G", 2000)},
         {}},
        {"honorarios pagados con retención y compras de 2.500 + 525: sólo las compras",
         {honorario("G", 1), honorario("G", 2), sinRetencion("G", 2500)},
         {QStringLiteral("44444444A A %1").arg(2500 + 525.0, 0, 'f', 2)}},
        {"honorarios pagados con retención por criterio de caja y compras de 2.500 + 525: sólo las compras",
         {honorario("G", 1, "Z"), honorario("G", 2, "Z"), honorario("G", 3, "Z"), sinRetencion("G", 2500)},
         {QStringLiteral("44444444A A %1").arg(2500 + 525.0, 0, 'f', 2)}},
        {"cuatro honorarios cobrados con retención del cliente: nada",
         {honorario("I", 1), honorario("I", 2), honorario("I", 3), honorario("I", 4)}, {}},
        {"honorarios cobrados con retención y ventas de 2.500 + 525: sólo las ventas",
         {honorario("I", 5), honorario("I", 6), honorario("I", 7), sinRetencion("I", 2500)},
         {QStringLiteral("44444444A B %1").arg(2500 + 525.0, 0, 'f', 2)}},
        {"alquiler cobrado con retención del inquilino (3 × 1.210 = 3.630): B local",
         {{.tipo = "I", .clase = "A", .mes = 1, .base = 1000, .cuota = 210, .retencion = 190, .nif = "44444444A"},
          {.tipo = "I", .clase = "A", .mes = 2, .base = 1000, .cuota = 210, .retencion = 190, .nif = "44444444A"},
          {.tipo = "I", .clase = "A", .mes = 3, .base = 1000, .cuota = 210, .retencion = 190, .nif = "44444444A"}},
         {QStringLiteral("44444444A B local %1").arg(3 * (1000 + 210.0), 0, 'f', 2)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos"));
        DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores"));
        const qint64 parte = Tercero("44444444A", "PROFESIONAL");
        for (Apunte a : c.apuntes) {
            a.tercero = parte;
            Entrada(a);
        }
        Acumular();
        Resumen("347");
        EXPECT_EQ(Declarados347(), c.declarados);
    }
}

// The entries of a party are those the accumulation adds to its record: one that names no record
// goes to the first record of its NIF, one without NIF to none. Two records share a NIF: the
// second sells 4.000 by its record; an 800 sale under the cash criterion names only the NIF and
// is the first's (beside its own 5.000), not the second's too. A record without NIF does not take
// 1.500 of cash sales that name no one.
TEST_F(TercerosLey, LasEntradasDeCadaParteComoLaAcumulacion) {
    const qint64 primera = Tercero("33333333P", "PRIMERA");
    const qint64 segunda = Tercero("33333333P", "SEGUNDA");
    const qint64 sinNif = Tercero("", "SIN NIF");
    Entrada({.tipo = "I", .mes = 2, .base = 5000, .nif = "33333333P", .tercero = primera});
    Entrada({.tipo = "I", .mes = 3, .base = 4000, .nif = "33333333P", .tercero = segunda});
    Entrada({.tipo = "I", .mes = 5, .base = 800, .nif = "33333333P", .caja = "Z"});
    Entrada({.tipo = "I", .mes = 6, .base = 5000, .nif = "X5000000", .tercero = sinNif});
    Entrada({.tipo = "I", .mes = 7, .base = 1500, .caja = "Z"});
    Acumular();
    Resumen("347");
    EXPECT_EQ(Declarados347(),
              (QStringList{QStringLiteral(" B 5000.00"), QStringLiteral("33333333P B 4000.00"),
                           QStringLiteral("33333333P B 5000.00"), QStringLiteral("33333333P B caja 800.00")}));
}

// "Imp&ortar" keeps every box of the cover the user typed: the contact, the telephone, the
// complementary mark and both boxes of the earlier declaration's number; the file carries what
// the form shows, the card's contact and telephone only where the form shows them.
TEST_F(TercerosLey, LaPortadaDel347SeConserva) {
    const qint64 cliente = Tercero("44444444A", "CLIENTE");
    Entrada({.tipo = "I", .base = 4000, .cuota = 840, .nif = "44444444A", .tercero = cliente});
    Acumular();
    contribuyente = ContribuyentePrueba(false);
    contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("975000000"));
    contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("Ana García"));
    impreso = ImpresoCargado();
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("347"), QStringLiteral("A"), contribuyente));
    impreso.contexto.codigo = kCodigo303;
    CasillasImportacion c(impreso);
    c.texto(33, 7, QStringLiteral("Luis Pérez"));
    c.texto(33, 8, QStringLiteral("600111222"));
    c.texto(33, 10, QStringLiteral("C"));
    c.texto(33, 12, QStringLiteral("347"));
    c.numero(33, 13, 1234567890);
    LimpiarParaImportar(impreso);
    ImportacionImpreso datos;
    datos.codigoContribuyente = kCodigo303;
    datos.periodo = QStringLiteral("A");
    datos.codigoModelo = QStringLiteral("347");
    datos.impreso = &impreso;
    FuenteImportacion fuente;
    fuente.datos = &DbDatos;
    fuente.contribuyente = &contribuyente;
    fuente.hoy = QDate(2017, 2, 1);
    ImportarDatosResumenes(datos, fuente);
    EXPECT_EQ(Texto(33, 7), QStringLiteral("Luis Pérez"));
    EXPECT_EQ(Texto(33, 8), QStringLiteral("600111222"));
    EXPECT_EQ(Texto(33, 10), QStringLiteral("C"));
    EXPECT_EQ(Texto(33, 12), QStringLiteral("347"));
    EXPECT_DOUBLE_EQ(Casilla(33, 13), 1234567890);
    Formulario347 f = Leer347(impreso, contribuyente);
    EXPECT_EQ(f.declarante.contacto, QStringLiteral("Luis Pérez"));
    EXPECT_EQ(f.declarante.telefono, QStringLiteral("600111222"));
    EXPECT_EQ(f.declarante.declaracionAnterior, QStringLiteral("3471234567890"));
    EXPECT_TRUE(f.errores.isEmpty()) << f.errores.join(u'\n').toStdString();

    // Boxes left empty: the import writes the card's; emptied afterwards, the file has none.
    c.texto(33, 7, QString());
    c.texto(33, 8, QString());
    LimpiarParaImportar(impreso);
    ImportarDatosResumenes(datos, fuente);
    EXPECT_EQ(Texto(33, 7), QStringLiteral("Ana García"));
    EXPECT_EQ(Texto(33, 8), QStringLiteral("975000000"));
    c.texto(33, 7, QString());
    f = Leer347(impreso, contribuyente);
    EXPECT_EQ(f.declarante.contacto, QString());
    EXPECT_EQ(f.declarante.telefono, QStringLiteral("975000000"));
}

// The 180 gives a rent that names no lessor record to the first record of its NIF, not the last.
TEST_F(TercerosLey, El180AlPrimerRegistroDelNif) {
    Tercero("55555555K", "LOCAL PRIMERO");
    Tercero("55555555K", "LOCAL SEGUNDO");
    Entrada({.clase = "A", .base = 1000, .cuota = 210, .retencion = 190, .nif = "55555555K"});
    Acumular();
    Resumen("180");
    EXPECT_DOUBLE_EQ(Casilla(11, 10), 1);
    EXPECT_EQ(Texto(1, 4), QStringLiteral("LOCAL PRIMERO"));
    EXPECT_DOUBLE_EQ(Casilla(1, 7), 1000);
}

} // namespace terceros_ley
