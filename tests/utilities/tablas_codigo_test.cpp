#include "utilities/cambio_codigo.h"

#include "apoyo/valores_unidos.h"
#include "intercambio_prueba.h"
#include "taxpayers/entrada_datos.h"

#include <gtest/gtest.h>

namespace tablas_codigo {

using namespace CambioCodigo;

// The tables of the two databases made from the schema whose rows carry a taxpayer code, read
// from their catalogues: a table added to the schema is a row of the tests below.
QList<TablaContribuyente> TablasDelEsquema(BasesPrueba& b) {
    QList<TablaContribuyente> tablas;
    for (const bool general : {true, false}) {
        const ColeccionTablas catalogo = (general ? b.general : b.datos).tableDefs();
        for (int i = 0; i < catalogo.count(); ++i)
            for (const Campo& c : catalogo.item(i).fields())
                if (c.name() == u"Codigo")
                    tablas.append({catalogo.item(i).name(), general});
    }
    return tablas;
}

class TablasCodigoPrueba : public ::testing::Test {
protected:
    TablasCodigoPrueba() : b(instalacion, instalacion.dir.ruta(QStringLiteral("datos/"))) {
        // A table the schema may gain: it goes with the code like the others.
        b.datos.execute(QStringLiteral("CREATE TABLE [Tabla Nueva] (Codigo TEXT(9), Dato LONG)"));
        tablas = TablasDelEsquema(b);
        for (const char* codigo : {"A1", "B2"})
            for (const TablaContribuyente& t : tablas)
                Fila(t, QString::fromLatin1(codigo), codigo[0] == 'A' ? 1 : 2);
    }

    // One row of the code in the table, every column given.
    void Fila(const TablaContribuyente& t, const QString& codigo, int n) {
        QStringList columnas;
        QList<DefinicionCampo> campos;
        for (const Campo& c : b.de(t).tableDefs().item(t.tabla).fields()) {
            columnas << c.name();
            campos << c.definicion();
        }
        InsercionFilas ins = b.de(t).prepararInsercion(t.tabla, columnas);
        for (int i = 0; i < campos.size(); ++i) {
            const DefinicionCampo& c = campos[i];
            if (c.nombre == u"Codigo")
                ins.ponerTexto(i, CodigoEnTabla(t.tabla, codigo));
            else if (c.nombre.startsWith(u"Apl"))
                ins.ponerEntero(i, c.nombre == u"Apl1" ? 1 : 0);
            else
                ins.ponerValor(i, ValorDePrueba(c, n));
        }
        ins.insertar();
    }

    // The table's rows of the code, each as its values joined, in order.
    QStringList Filas(const TablaContribuyente& t, const char* codigo) {
        QStringList filas;
        b.de(t).recorrerFilas(u"SELECT * FROM [" + t.tabla + u"] WHERE Codigo = ?",
                              {CodigoEnTabla(t.tabla, QString::fromLatin1(codigo))},
                              [&](const QVector<QVariant>& f) {
                                  filas << ValoresUnidos(f);
                                  return true;
                              });
        filas.sort();
        return filas;
    }

    long Cuenta(const TablaContribuyente& t, const char* codigo) {
        return b.de(t).contarFilas(u"SELECT Codigo FROM [" + t.tabla + u"] WHERE Codigo = ?",
                                   {CodigoEnTabla(t.tabla, QString::fromLatin1(codigo))});
    }

    InstalacionPrueba instalacion;
    BasesPrueba b;
    QList<TablaContribuyente> tablas;
};

// A change moves every row of the code, in every table keyed by it, the filing notices and
// history of the general database included; a duplication copies them; a deletion leaves none
// but the taxpayer's own row, which its window deletes. Another code's rows stay.
TEST_F(TablasCodigoPrueba, CadaTablaSigueAlCodigo) {
    ASSERT_FALSE(tablas.isEmpty());
    struct Caso {
        const char* accion;
        long antiguo;     // rows of A1 left in each table
        long nuevo;       // rows under N1
        long contribuyente; // A1's row of Contribuyentes
    };
    const Caso casos[] = {
        {"duplicado", 1, 1, 1},
        {"cambio", 0, 1, 0},
        {"eliminación", 0, 0, 1},
    };
    for (const Caso& c : casos) {
        const QString accion = QString::fromUtf8(c.accion);
        if (accion == u"duplicado")
            CambiarDuplicar(b.bases(), Modo::Duplicar, QStringLiteral("A1"), QStringLiteral("N1"));
        else if (accion == u"cambio")
            CambiarDuplicar(b.bases(), Modo::Cambiar, QStringLiteral("A1"), QStringLiteral("N1"));
        else
            EnTransaccion(b.espacio, [&] {
                EliminarDatosContribuyente(b.general, b.datos, QStringLiteral("A1"));
            });
        for (const TablaContribuyente& t : tablas) {
            SCOPED_TRACE(accion.toStdString() + " " + t.tabla.toStdString());
            const bool contribuyentes = t.tabla == u"Contribuyentes";
            EXPECT_EQ(Cuenta(t, "A1"), contribuyentes ? c.contribuyente : c.antiguo);
            EXPECT_EQ(Cuenta(t, "N1"), c.nuevo);
            EXPECT_EQ(Cuenta(t, "B2"), 1);
        }
        // A1 as it was, N1 gone, for the next case.
        EnTransaccion(b.espacio, [&] {
            for (const char* codigo : {"A1", "N1"})
                for (const TablaContribuyente& t : tablas)
                    b.de(t).execute(u"DELETE FROM [" + t.tabla + u"] WHERE Codigo = ?",
                                    {CodigoEnTabla(t.tabla, QString::fromLatin1(codigo))});
            for (const TablaContribuyente& t : tablas)
                Fila(t, QStringLiteral("A1"), 1);
        });
    }
}

// The copy of the last table fails: every table of both databases is left as it was, the general
// database's notices and history among them, and the rows under the new code too.
TEST_F(TablasCodigoPrueba, UnaTablaQueFallaDejaLasDosBasesComoEstaban) {
    // N1's leftovers, which the change deletes first.
    for (const TablaContribuyente& t : tablas)
        if (t.tabla != u"Contribuyentes")
            Fila(t, QStringLiteral("N1"), 3);
    // The table created last refuses the copy: it would repeat a unique value.
    b.datos.execute(QStringLiteral("CREATE UNIQUE INDEX DatoUnico ON [Tabla Nueva] (Dato)"));
    ASSERT_EQ(tablas.last().tabla, QStringLiteral("Tabla Nueva"));
    QMap<QString, QStringList> antes;
    for (const TablaContribuyente& t : tablas)
        antes[t.tabla] = Filas(t, "A1") + Filas(t, "N1");
    for (const Modo modo : {Modo::Cambiar, Modo::Duplicar}) {
        EXPECT_NE(NumeroError([&] {
                      CambiarDuplicar(b.bases(), modo, QStringLiteral("A1"), QStringLiteral("N1"));
                  }),
                  0);
        for (const TablaContribuyente& t : tablas) {
            SCOPED_TRACE(t.tabla.toStdString());
            EXPECT_EQ(Filas(t, "A1") + Filas(t, "N1"), antes[t.tabla]);
        }
    }
}

} // namespace tablas_codigo
