#include "forms/engine/servicios_impreso.h"

#include "forms/engine/impreso_cargado.h"
#include "impreso_prueba.h"

#include <gtest/gtest.h>

namespace pruebas_servicios_impreso {

// The direct-debit mark: nothing for a result of zero or less, or for a model without a result
// box; offered for a positive result, and ticked for a taxpayer who pays by direct debit.
TEST(ServiciosImpreso, MarcaDePagoPorResultado) {
    ImpresoCargado impreso;
    MontarImpreso(impreso, {{1, 15, 'N'}, {4, 34, 'N'}});
    struct Caso {
        const char* modelo;
        int hoja, casilla;
        double resultado;
        bool domicilia;
        const char* marca;
    };
    const Caso casos[] = {
        {"303", 4, 34, 10, false, "True"}, {"303", 4, 34, 10, true, "1"},
        {"303", 4, 34, 0, true, "False"},  {"303", 4, 34, -5, true, "False"},
        {"130", 1, 15, 0.01, false, "True"}, {"390", 1, 15, 10, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.resultado));
        impreso.campo(c.hoja, c.casilla).ValorNume = c.resultado;
        EXPECT_EQ(MarcaPago(impreso, QString::fromUtf8(c.modelo), c.domicilia),
                  QString::fromUtf8(c.marca));
    }
}

// Before an import every box restarts from zero, except on model 347's cover page the boxes the
// user types there and the import does not write: the declarant (5, 6), the telephone (8) and
// contact (7), the complementary and substitutive marks (10, 11) and both boxes of the earlier
// declaration's number (12, 13), whole. The count of declared parties (1) and the date are the
// import's.
TEST(ServiciosImpreso, LimpiezaAntesDeImportar) {
    const QList<int> tecleadas{5, 6, 7, 8, 10, 11, 12, 13};
    for (const char* modelo : {"347", "303"}) {
        SCOPED_TRACE(modelo);
        QList<CampoPrueba> campos;
        for (int n = 0; n < 10; ++n) campos.append({1, n, 'N', {}, 5, QStringLiteral("F")});
        // In the order of the form's page: 5, 6, 8, 7, 10, 11, 12, 13, then 1, 3, 18.
        for (int n : {5, 6, 8, 7, 10, 11, 12, 13, 1, 3, 18})
            campos.append({33, n, n == 13 || n == 1 ? 'n' : 'A', {}, 7, QStringLiteral("texto")});
        ImpresoCargado impreso;
        MontarImpreso(impreso, campos);
        impreso.contexto.modelo = QString::fromLatin1(modelo);
        LimpiarParaImportar(impreso);
        const bool es347 = impreso.contexto.modelo == u"347";
        for (int slot = 0; slot < 10; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(impreso.Hojas(1, slot).ValorNume, 0);
            EXPECT_EQ(impreso.Hojas(1, slot).ValorAlfa, QString());
        }
        for (int n : {5, 6, 8, 7, 10, 11, 12, 13, 1, 3, 18}) {
            SCOPED_TRACE(n);
            const CampoImpreso& c = impreso.campo(33, n);
            const bool guarda = es347 && tecleadas.contains(n);
            EXPECT_EQ(c.ValorAlfa, guarda ? QStringLiteral("texto") : QString());
            EXPECT_EQ(c.ValorNume, guarda ? 7 : 0);
        }
    }
}

// Each model goes to its own import; a model whose import nobody registered has none, and so has
// a summary that the summaries' import does not list.
TEST(ServiciosImpreso, ImportacionPorModelo) {
    ServiciosImpreso& s = ServiciosDeImpreso();
    const ServiciosImpreso antes = s;
    QString usada;
    s.importarDatosResumenes = [&](ImportacionImpreso&) { usada = QStringLiteral("resumenes"); };
    s.resumenesConImportacion = {QStringLiteral("347"), QStringLiteral("425")};
    s.cargarValImportar = [&](ImportacionImpreso&) { usada = QStringLiteral("184"); };
    s.importarDatosModelo = nullptr;
    const struct {
        const char* modelo;
        const char* importacion;
    } casos[] = {{"347", "resumenes"}, {"425", "resumenes"}, {"008", "184"}, {"184", "184"}};
    for (const auto& c : casos) {
        usada.clear();
        ImportacionImpreso datos;
        ImportacionDeModelo(QString::fromLatin1(c.modelo))(datos);
        EXPECT_EQ(usada, QString::fromLatin1(c.importacion)) << c.modelo;
    }
    EXPECT_FALSE(ImportacionDeModelo(QStringLiteral("303")));
    EXPECT_FALSE(ImportacionDeModelo(QStringLiteral("390")));
    EXPECT_FALSE(ImportacionDeModelo(QStringLiteral("001")));
    s = antes;
}

// The value lists of the PDF templates: a number when it is not zero, else the text; check
// boxes "Sí" or "Off"; a date kept in three boxes joined by "-"; form 01C ends at its date.
TEST(ServiciosImpreso, ListasDeValoresDePlantillas) {
    QList<CampoPrueba> campos;
    for (int n = 0; n <= 60; ++n)
        campos.append({1, n, 'N'});
    ImpresoCargado impreso;
    MontarImpreso(impreso, campos);
    impreso.campo(1, 1).ValorNume = 12.5;
    impreso.campo(1, 2).ValorAlfa = QStringLiteral("ANA");
    impreso.campo(1, 23).ValorAlfa = QStringLiteral("X");
    impreso.campo(1, 53).ValorNume = 3;
    impreso.campo(1, 55).ValorAlfa = QStringLiteral("05");
    impreso.campo(1, 56).ValorNume = 2016;
    const QStringList v004 = ValoresPdf004(impreso);
    ASSERT_EQ(v004.size(), 61);
    EXPECT_EQ(v004[1], QStringLiteral("12,5"));
    EXPECT_EQ(v004[2], QStringLiteral("ANA"));
    EXPECT_EQ(v004[23], QStringLiteral("Sí"));
    EXPECT_EQ(v004[24], QStringLiteral("Off"));
    EXPECT_EQ(v004[53], QStringLiteral("3-05-2016"));

    impreso.campo(1, 47).ValorNume = 1;
    impreso.campo(1, 48).ValorAlfa = QStringLiteral("02");
    impreso.campo(1, 49).ValorNume = 2016;
    const QStringList v01C = ValoresPdf01C(impreso);
    ASSERT_EQ(v01C.size(), 48);
    EXPECT_EQ(v01C[47], QStringLiteral("1-02-2016"));
}

} // namespace pruebas_servicios_impreso
