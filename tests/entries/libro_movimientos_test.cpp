/*
 * Checks how entries of the income and expense book are stored, read back, edited, deleted, listed
 * and validated, against the fixture's data database DbDatos. Most tests start from Entrada(), the
 * fixture's base set of window fields, change a few indexed fields, save with GrabarMovimiento,
 * then read the entry row or the client row back and compare columns. The save returns the entry's
 * counter and the client's counter, which later calls use to read, overwrite or delete that row.
 * The validation tests use no database: they build the fields from nothing and check the first
 * fault's text and the field it points to.
 */
#include "entries/libro_movimientos.h"
#include "entries/validar_movimiento.h"
#include "libro_prueba.h"

namespace {

// Adds nothing to LibroPrueba; it gives these tests their own suite name while using the fixture's
// database, base entry and helpers.
class LibroMovimientos : public LibroPrueba {};

// Every column of a stored entry, as the save writes it: codes of the lists, dates of 2016, Null
// for empty dates, exact money, the model-340 defaults.
TEST_F(LibroMovimientos, UnaEntradaNuevaSeGuardaColumnaAColumna) {
    // Fields are set as the window's texts: comma decimals, a padded comment, a dot as thousands
    // separator in the register number, list entries by their displayed text.
    CamposMov c = Entrada();
    c[9] = QStringLiteral("12345678Z");
    c[4] = QStringLiteral("Gasto");
    c[22] = QStringLiteral("Adq.intra. B.C.");
    c[25] = QStringLiteral("F-1");
    c[26] = QStringLiteral("1.234");
    c[27] = QStringLiteral("  con blancos  ");
    c[31] = QStringLiteral("5,20");
    c[32] = QStringLiteral("5,20");
    // The total is base plus VAT plus surcharge: 100 + 21 + 5,20 = 126,20.
    c[20] = QStringLiteral("126,20");
    c[58] = QStringLiteral("Cuenta");
    const MovimientoGrabado g = GrabarMovimiento(DbDatos, c, actividad, std::nullopt, Datos340());
    ASSERT_GT(g.contador, 0);
    EXPECT_EQ(g.contadorCliPro, 0); // no such client
    const auto fila = LeerMovimiento(DbDatos, kCodigoMov, g.contador);
    ASSERT_TRUE(fila);
    const QVariantMap& f = *fila;
    EXPECT_EQ(f["Codigo"].toString(), kCodigoMov);
    EXPECT_EQ(f["TipoActividad"].toString(), QStringLiteral("D"));
    EXPECT_EQ(f["NumeroActividad"].toLongLong(), actividad);
    // List texts from the window are stored as one-letter codes, so the columns below compare
    // single letters rather than the displayed texts.
    EXPECT_EQ(f["TipoIG"].toString(), QStringLiteral("G"));
    EXPECT_EQ(f["RegimenIva"].toString(), QStringLiteral("G"));
    // The date field carries only day and month; the stored date takes the year 2016.
    EXPECT_EQ(f["Fecha"].toDate(), QDate(2016, 3, 15));
    EXPECT_EQ(f["NumConcepto"].toInt(), 1);
    EXPECT_EQ(f["Concepto"].toString(), QStringLiteral("Ventas"));
    EXPECT_EQ(f["NifClienteProveedor"].toString(), QStringLiteral("12345678Z"));
    EXPECT_EQ(f["ContadorClienteProveedor"].toLongLong(), 0);
    EXPECT_EQ(Dinero(f["ImporteFactura"]), Euros("126.2"));
    EXPECT_EQ(Dinero(f["Retencion"]), Importe());
    EXPECT_EQ(f["ClaseMov"].toString(), QStringLiteral("B"));
    EXPECT_EQ(f["FechaFactura"].toDate(), QDate(2016, 3, 15));
    EXPECT_EQ(f["NumeroFactura"].toString(), QStringLiteral("F-1"));
    // "1.234" is read with the dot as thousands separator, giving 1234.
    EXPECT_EQ(f["NumeroRegistro"].toLongLong(), 1234);
    // The comment is stored trimmed of its surrounding blanks.
    EXPECT_EQ(f["Comentario"].toString(), QStringLiteral("con blancos"));
    EXPECT_EQ(Dinero(f["PorcentajeIva1"]), Euros("21"));
    EXPECT_EQ(Dinero(f["BaseImponible1"]), Euros("100"));
    EXPECT_EQ(Dinero(f["CuotaIva1"]), Euros("21"));
    EXPECT_EQ(Dinero(f["PorcentajeEquiva1"]), Euros("5.2"));
    EXPECT_EQ(Dinero(f["CuotaEquivalencia1"]), Euros("5.2"));
    EXPECT_EQ(Dinero(f["BaseImponible2"]), Importe());
    EXPECT_EQ(f["IvaDeducible1"].toString(), QStringLiteral("Sí"));
    EXPECT_EQ(f["C3473"].toString(), QStringLiteral("No"));
    EXPECT_EQ(f["Metalico"].toString(), QStringLiteral("No"));
    // Empty date fields are stored as Null, so the variant read back is invalid rather than some
    // default date.
    EXPECT_FALSE(f["FechaCobroCriterioCaja"].isValid());
    EXPECT_FALSE(f["FechaUtilizacion"].isValid());
    EXPECT_EQ(f["MedioCriterioCaja"].toString(), QStringLiteral("C"));
    EXPECT_EQ(f["NumAdqIntracomunitaria"].toLongLong(), 0);
    EXPECT_EQ(f["ClaveNif"].toString(), QStringLiteral("1"));
    EXPECT_EQ(f["TipoOperacion"].toString(), QStringLiteral("A"));
    EXPECT_EQ(f["ClaveDeclarado"].toString(), QStringLiteral("D"));
    EXPECT_EQ(f["PlazoOperacion"].toLongLong(), 0);
    EXPECT_EQ(Dinero(f["BaseACoste"]), Importe());

    // Shown again, the stored entry gives the window's texts back.
    const CamposMov vuelta = CamposDeFila(f);
    EXPECT_EQ(vuelta[4], QStringLiteral("Gasto"));
    EXPECT_EQ(vuelta[6], QStringLiteral("15-03"));
    EXPECT_EQ(vuelta[20], QStringLiteral("126,20"));
    EXPECT_EQ(vuelta[22], QStringLiteral("Adq.intra. B.C."));
    EXPECT_EQ(vuelta[23], QStringLiteral("15-03"));
    EXPECT_EQ(vuelta[55], QString());
}

// Writing over a stored entry changes that row only, and a cash date of another text stays in
// 2016.
TEST_F(LibroMovimientos, EditarEscribeSobreSuFila) {
    // Two saves of the same fields give two rows with distinct counters; b is then overwritten and
    // a left as it was.
    const qint64 a = GrabarMovimiento(DbDatos, Entrada(), actividad, std::nullopt, Datos340()).contador;
    const qint64 b = GrabarMovimiento(DbDatos, Entrada(), actividad, std::nullopt, Datos340()).contador;
    ASSERT_NE(a, b);
    CamposMov c = Entrada();
    // 29-02 is accepted because the year used is 2016, a leap year; "01/04" in field 55 becomes 1
    // April 2016.
    c[6] = QStringLiteral("29-02");
    c[55] = QStringLiteral("01/04");
    c[56] = QStringLiteral("121,00");
    c[57] = QStringLiteral("Z");
    Datos340 d;
    d.FechaUtilizacion = QDate(2016, 5, 1);
    d.PlazoOperacion = 12;
    // Passing a stored counter overwrites that row and returns the same counter, so the count
    // stays at 2.
    EXPECT_EQ(GrabarMovimiento(DbDatos, c, actividad, b, d).contador, b);
    EXPECT_EQ(Cuenta(), 2);
    const QVariantMap fb = *LeerMovimiento(DbDatos, kCodigoMov, b);
    EXPECT_EQ(fb["Fecha"].toDate(), QDate(2016, 2, 29));
    EXPECT_EQ(fb["FechaCobroCriterioCaja"].toDate(), QDate(2016, 4, 1));
    EXPECT_EQ(fb["FechaUtilizacion"].toDate(), QDate(2016, 5, 1));
    EXPECT_EQ(fb["PlazoOperacion"].toLongLong(), 12);
    EXPECT_EQ(LeerMovimiento(DbDatos, kCodigoMov, a)->value("Fecha").toDate(), QDate(2016, 3, 15));
    // An unknown counter to overwrite throws ErrorSistema and adds no row: after the deletion
    // below the count is 1, not 2.
    EXPECT_THROW(GrabarMovimiento(DbDatos, c, actividad, 999999, d), ErrorSistema);
    // Deleting a leaves one row, and LeerMovimiento then returns an empty optional for a.
    EliminarMovimiento(DbDatos, kCodigoMov, a);
    EXPECT_EQ(Cuenta(), 1);
    EXPECT_FALSE(LeerMovimiento(DbDatos, kCodigoMov, a));
}

// The duplicate check compares the activity, the invoice date and the total, all bound.
TEST_F(LibroMovimientos, DuplicadoPorFechaDeFacturaEImporte) {
    // One stored entry of activity type D, dated 15 March 2016, total 121.
    GrabarMovimiento(DbDatos, Entrada(), actividad, std::nullopt, Datos340());
    struct Caso {
        QString tipo;
        qint64 actividad;
        QDate fecha;
        const char* total;
        bool duplicado;
    };
    const Caso casos[] = {
        {"D", actividad, QDate(2016, 3, 15), "121", true},
        {"D", actividad, QDate(2016, 3, 15), "121.01", false},
        {"D", actividad, QDate(2016, 3, 16), "121", false},
        {"D", actividad, QDate(2016, 3, 14), "121", false},
        {"E", actividad, QDate(2016, 3, 15), "121", false},
        {"D", actividad + 1, QDate(2016, 3, 15), "121", false},
    };
    // Each case differs from the stored entry in one value only, so each false shows that value
    // takes part in the comparison: one cent more, a day on either side, another activity type or
    // another activity number.
    for (const Caso& c : casos)
        EXPECT_EQ(ExisteDuplicadoMov(DbDatos, kCodigoMov, c.tipo, c.actividad, c.fecha, Euros(c.total)),
                  c.duplicado)
            << c.tipo.toStdString() << " " << c.total;
    // Another owner code finds nothing even when every other value matches.
    EXPECT_FALSE(ExisteDuplicadoMov(DbDatos, QStringLiteral("X"), QStringLiteral("D"), actividad,
                                    QDate(2016, 3, 15), Euros("121")));
}

// The client row takes what the entry filled, never blanks a stored name or address, and takes
// the default rates only when it had none.
TEST_F(LibroMovimientos, ElClienteNoPierdeSusDatos) {
    // The client row gets a name, an address and a 10% VAT rate directly in SQL, so the save must
    // keep them rather than overwrite them.
    const qint64 cp = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B12345678"), QStringLiteral("No"));
    DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET Nombre = ?, Domicilio = ?, "
                                   "PorcentajeIVA = ? WHERE Contador = ?"),
                    {QStringLiteral("Papelera SL"), QStringLiteral("Mayor 1"),
                     QVariant::fromValue(Euros("10")), cp});
    CamposMov c = Entrada();
    c[9] = QStringLiteral("B12345678");
    // Field 31 is the surcharge rate; the row's surcharge rate was never set, so it takes 1,40,
    // while the stored 10% VAT rate stays.
    c[31] = QStringLiteral("1,40");
    // After a save the NIF stays while the client fields are empty.
    const MovimientoGrabado g = GrabarMovimiento(DbDatos, c, actividad, std::nullopt, Datos340());
    EXPECT_EQ(g.contadorCliPro, cp);
    // An empty NIF makes BuscarCliPro find the row by its counter alone.
    const auto leido = BuscarCliPro(DbDatos, kCodigoMov, QString(), cp);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->datos[0], QStringLiteral("Papelera SL"));
    EXPECT_EQ(leido->datos[2], QStringLiteral("Mayor 1"));
    EXPECT_EQ(leido->porcentajeIva, Euros("10"));
    EXPECT_EQ(leido->porcentajeRecargo, Euros("1.4"));
    EXPECT_EQ(LeerMovimiento(DbDatos, kCodigoMov, g.contador)->value("ContadorClienteProveedor").toLongLong(), cp);

    // A filled name replaces the stored one, the filled town is stored too, and the address left
    // empty keeps "Mayor 1".
    c[10] = QStringLiteral("Papelera Nueva SL");
    c[18] = QStringLiteral("Lugo");
    GrabarMovimiento(DbDatos, c, actividad, std::nullopt, Datos340());
    // Looked up by NIF, with counter 0.
    const auto cambiado = BuscarCliPro(DbDatos, kCodigoMov, QStringLiteral("B12345678"), 0);
    EXPECT_EQ(cambiado->datos[0], QStringLiteral("Papelera Nueva SL"));
    EXPECT_EQ(cambiado->datos[2], QStringLiteral("Mayor 1"));
    EXPECT_EQ(cambiado->datos[8], QStringLiteral("Lugo"));
}

// A rate never stored takes the entry's, a 0 included; a stored 0 takes the next entry's rate
// and a rate over 0 stays; a name or address already stored stays as it was.
TEST_F(LibroMovimientos, UnaTasaSinValorTomaLaDeLaEntrada) {
    const qint64 cp = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B7"), QStringLiteral("No"));
    // Reads both rates and the name of the row as one text, Null shown as "Nulo" and money as
    // Dinero's text, e.g. "21/5.2/Papelera SL".
    const auto tasas = [&] {
        const QString sql = QStringLiteral("SELECT %1 FROM ClientesProveedores WHERE Contador = ?");
        QStringList r;
        for (const char* columna : {"PorcentajeIVA", "PorcentajeRecargo", "Nombre"}) {
            const QVariant v = Valor(sql.arg(QLatin1String(columna)), {cp});
            r << (v.isNull() ? QStringLiteral("Nulo")
                  : v.typeId() == QMetaType::QString ? v.toString()
                                                      : Dinero(v).texto());
        }
        return r.join(u'/');
    };
    ASSERT_EQ(tasas(), QStringLiteral("Nulo/Nulo/Nulo"));
    CamposMov c = Entrada();
    c[9] = QStringLiteral("B7");
    c[10] = QStringLiteral("Papelera SL");
    // With both rate fields empty, the never-set rates are stored as 0 and the name is taken.
    c[28] = QString();
    c[31] = QString();
    GrabarMovimiento(DbDatos, c, actividad, std::nullopt, Datos340());
    EXPECT_EQ(tasas(), QStringLiteral("0/0/Papelera SL"));
    c[28] = QStringLiteral("21,00");
    c[31] = QStringLiteral("5,20");
    // Stored 0 rates take the entry's 21 and 5,20.
    GrabarMovimiento(DbDatos, c, actividad, std::nullopt, Datos340());
    EXPECT_EQ(tasas(), QStringLiteral("21/5.2/Papelera SL"));
    // Rates over 0 now stay: neither 10,00 nor an empty field changes them.
    c[28] = QStringLiteral("10,00");
    c[31] = QString();
    GrabarMovimiento(DbDatos, c, actividad, std::nullopt, Datos340());
    EXPECT_EQ(tasas(), QStringLiteral("21/5.2/Papelera SL"));
    EXPECT_EQ(BuscarCliPro(DbDatos, kCodigoMov, QStringLiteral("B7"), 0)->datos[0],
              QStringLiteral("Papelera SL"));
}

// Two rows of one NIF are told apart by the counter.
TEST_F(LibroMovimientos, ElContadorDistingueClientesDelMismoNif) {
    // Two rows share NIF X1 and differ only in the cash flag, so the counter alone tells them
    // apart.
    const qint64 uno = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("X1"), QStringLiteral("No"));
    const qint64 dos = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("X1"), QStringLiteral("Sí"));
    EXPECT_EQ(BuscarCliPro(DbDatos, kCodigoMov, QStringLiteral("X1"), dos)->metalico, QStringLiteral("Sí"));
    // With counter 0 the NIF lookup returns uno, the row made first.
    EXPECT_EQ(BuscarCliPro(DbDatos, kCodigoMov, QStringLiteral("X1"), 0)->contador, uno);
    // Another owner code finds no row for the same NIF.
    EXPECT_FALSE(BuscarCliPro(DbDatos, QStringLiteral("X"), QStringLiteral("X1"), 0));
}

// A failing save leaves neither the entry nor the client's change behind.
TEST_F(LibroMovimientos, UnFalloNoDejaNadaAMedias) {
    const qint64 cp = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("B1"), QStringLiteral("No"));
    CamposMov c = Entrada();
    c[9] = QStringLiteral("B1");
    c[10] = QStringLiteral("Nombre nuevo");
    c[27] = QString(41, u'x'); // longer than the column
    // NumeroError runs the save and gives a nonzero number when it fails; afterwards there is no
    // entry, and the client name stays empty instead of "Nombre nuevo".
    EXPECT_NE(NumeroError([&] { GrabarMovimiento(DbDatos, c, actividad, std::nullopt, Datos340()); }), 0);
    EXPECT_EQ(Cuenta(), 0);
    EXPECT_EQ(BuscarCliPro(DbDatos, kCodigoMov, QString(), cp)->datos[0], QString());
}

// For an owner without a Conceptos row, the concepts read come with defaults: empty descriptions
// and "Sí" in the 347 flags, as checked at index 14.
TEST_F(LibroMovimientos, LosConceptosVanYVuelven) {
    ConceptosMov c = LeerConceptosMov(DbDatos, kCodigoMov);
    EXPECT_EQ(c[0].DescripcionIngreso, QString());
    EXPECT_EQ(c[14].C347Gasto, QStringLiteral("Sí"));
    // Nothing to keep: no row is made.
    GrabarConceptosMov(DbDatos, kCodigoMov, c);
    EXPECT_EQ(DbDatos.contarFilas(QStringLiteral("SELECT Codigo FROM Conceptos WHERE Codigo = ?"), {kCodigoMov}), 0);
    // Changing one concept makes the save store a row; the flags left unchanged in that concept
    // read back as their defaults.
    c[12].DescripcionGasto = QStringLiteral("Alquiler");
    c[12].IvaGasto = QStringLiteral("No");
    GrabarConceptosMov(DbDatos, kCodigoMov, c);
    const ConceptosMov leidos = LeerConceptosMov(DbDatos, kCodigoMov);
    EXPECT_EQ(leidos[12].DescripcionGasto, QStringLiteral("Alquiler"));
    EXPECT_EQ(leidos[12].IvaGasto, QStringLiteral("No"));
    EXPECT_EQ(leidos[12].C347Ingreso, QStringLiteral("Sí"));
}

// The validation's faults, each with the field it sends the user to.
TEST(ValidacionMovimiento, FaltasYCampoDeCadaUna) {
    // Each case overrides some fields of a valid base entry and gives the first expected fault
    // with the field it points to, or "" and -1 when there is none.
    struct Caso {
        std::initializer_list<std::pair<int, const char*>> campos;
        const char* falta; // "" none
        int campo;
    };
    // A zero total is a fault unless field 25 holds an invoice number; 0,00 collected needs no
    // date; 121,00 collected equals the total and passes, while 200,00 exceeds it. The dates
    // 30/02, 31/04 and 31/13 do not exist.
    const Caso casos[] = {
        {{}, "", -1},
        {{{20, ""}, {29, "0"}, {30, "0"}}, "=> El total de la factura no puede ser cero.", 20},
        {{{20, ""}, {29, "0"}, {30, "0"}, {25, "F1"}}, "", -1},
        {{{29, ""}}, "=> La base imponible de la factura no puede ser cero.", 29},
        {{{6, "3002"}}, "=> La fecha del movimiento es incorrecta.", 6},
        {{{55, "3104"}}, "=> La fecha de cobro / pago es incorrecta.", 55},
        {{{56, "10,00"}, {57, "Z"}}, "=> La fecha de cobro / pago debe estar informada.", 55},
        {{{56, "0,00"}}, "", -1},
        {{{56, "200,00"}, {55, "0104"}, {57, "Z"}},
         "=> El importe cobrado no puede ser mayor que el importe de la factura.", 56},
        {{{56, "100,00"}, {55, "0104"}}, "=> La clave debe estar informada.", 57},
        // Collected in full: the amount equals the invoice total.
        {{{56, "121,00"}, {55, "0104"}, {57, "Z"}}, "", -1},
        {{{23, "3113"}}, "=> La fecha de la factura es incorrecta.", 23},
        {{{7, ""}}, "=> El número del concepto ha de estar informado.", 7},
    };
    // Base entry: 15/03, concept 1, total 121,00 = base 100,00 + VAT 21,00 at 21%.
    for (const Caso& caso : casos) {
        CamposMov c;
        c[6] = QStringLiteral("15/03");
        c[7] = QStringLiteral("1");
        c[20] = QStringLiteral("121,00");
        c[28] = QStringLiteral("21,00");
        c[29] = QStringLiteral("100,00");
        c[30] = QStringLiteral("21,00");
        for (auto [i, t] : caso.campos)
            c[i] = QString::fromUtf8(t);
        const ValidacionMovimiento v = ValidarValoresMov(c);
        const QString falta = QString::fromUtf8(caso.falta);
        // Only the first fault is compared; a case with no fault must also leave the list empty.
        EXPECT_EQ(v.faltas.value(0), falta) << caso.falta;
        EXPECT_EQ(v.primerCampo, caso.campo) << caso.falta;
        if (falta.isEmpty()) {
            EXPECT_TRUE(v.faltas.isEmpty());
        }
    }
}

// The lines sum to 82,65 + 17,36 = 100,01 against a total of 100,00, so the entry is correct but
// does not balance; with 0,01 in field 21 it balances.
TEST(ValidacionMovimiento, DescuadreConLaSumaDeLasLineas) {
    CamposMov c;
    c[6] = QStringLiteral("0101");
    c[7] = QStringLiteral("2");
    c[20] = QStringLiteral("100,00");
    c[29] = QStringLiteral("82,65");
    c[30] = QStringLiteral("17,36");
    const ValidacionMovimiento v = ValidarValoresMov(c);
    ASSERT_TRUE(v.correcta());
    EXPECT_FALSE(v.cuadra());
    EXPECT_EQ(PreguntaDescuadreMov(v),
              QStringLiteral("Existe un descuadre ya que la suma de los importes de las bases "
                             "imponibles y las cuotas (100,01)\nno coincide con el importe de la "
                             "factura (100,00)\n\n¿Desea modificar el movimiento?"));
    c[21] = QStringLiteral("0,01");
    EXPECT_TRUE(ValidarValoresMov(c).cuadra());
    // MensajeValidacionMov puts the faults under a heading and a blank line, each fault on its own
    // line ending in a newline.
    EXPECT_EQ(MensajeValidacionMov({{QStringLiteral("=> a"), QStringLiteral("=> b")}, 1, {}, {}}),
              QStringLiteral("Verificar los siguientes datos:\n\n=> a\n=> b\n"));
}

} // namespace

namespace {

// The list of an activity in date order, entries of one day by their counter, from a day on.
TEST_F(LibroMovimientos, LaListaEnOrdenDeFecha) {
    // Five entries of one activity on three days, two of the days repeated, plus one entry of the
    // next activity that the list must leave out.
    QList<qint64> c;
    for (const char* dia : {"10/05", "01/02", "10/05", "31/12", "01/02"}) {
        CamposMov e = Entrada();
        e[6] = QString::fromLatin1(dia);
        c.append(GrabarMovimiento(DbDatos, e, actividad, std::nullopt, Datos340()).contador);
    }
    GrabarMovimiento(DbDatos, Entrada(), actividad + 1, std::nullopt, Datos340());
    const ListaMovimientos todas(DbDatos, kCodigoMov, QStringLiteral("D"), actividad, std::nullopt);
    EXPECT_EQ(todas.contar(), 5);
    // Expected order: 1 Feb (c[1], c[4]), 10 May (c[0], c[2]), 31 Dec (c[3]); entries of the same
    // day follow their counters, which grow with each save here.
    const QList<qint64> orden{c[1], c[4], c[0], c[2], c[3]};
    EXPECT_EQ(todas.primero(), orden.first());
    EXPECT_EQ(todas.ultimo(), orden.last());
    for (int i = 0; i < orden.size(); ++i) {
        EXPECT_EQ(todas.posicionDe(orden[i]), i) << i;
        // The last entry has no next one, and the first has no previous one.
        EXPECT_EQ(todas.siguiente(orden[i]), i + 1 < orden.size() ? std::optional(orden[i + 1]) : std::nullopt) << i;
        EXPECT_EQ(todas.anterior(orden[i]), i > 0 ? std::optional(orden[i - 1]) : std::nullopt) << i;
    }
    // From 10 May on, only c[0], c[2] and c[3] are listed, so c[2] is at position 1 and c[0], now
    // first, has no previous entry.
    const ListaMovimientos desdeMayo(DbDatos, kCodigoMov, QStringLiteral("D"), actividad,
                                     QDate(2016, 5, 10));
    EXPECT_EQ(desdeMayo.contar(), 3);
    // An entry dated before the start day gives position -1.
    EXPECT_EQ(desdeMayo.posicionDe(c[1]), -1);
    EXPECT_EQ(desdeMayo.posicionDe(c[2]), 1);
    EXPECT_FALSE(desdeMayo.contiene(c[4]));
    EXPECT_EQ(desdeMayo.anterior(c[0]), std::nullopt);
}

} // namespace
