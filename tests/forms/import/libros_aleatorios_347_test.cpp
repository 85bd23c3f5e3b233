#include "entries/acumulacion.h"
#include "forms/import/importar_347.h"
#include "forms/import/libro_303.h"
#include "forms/import/paso_importacion.h"
#include "listings/libro_azar.h"
#include "listings/limites_maestros.h"
#include "platform/report/fila.h"

// Random books of a year (listings/libro_azar.h) with their clients and suppliers: the listing of
// the large ones ("Sólo los mayores de 3.005,06 euros") against what the annual return 347
// declares, both read from the totals the accumulation keeps. The seed is printed with every
// failure; RUK_SEMILLA repeats a run.
namespace libros_aleatorios_347 {

using namespace libros_aleatorios;

constexpr int kLibros347 = 120;

class LibrosAleatorios347 : public Libro303 {
protected:
    // The listing's parties and their yearly amount: sales for clients, purchases for suppliers.
    std::map<QString, Importe> Listado(bool proveedores) {
        ConsultaSql c = ConsultaClientesProveedores(kCodigo303, proveedores, true);
        c.sql.replace(QStringLiteral("SELECT *"),
                      QStringLiteral("SELECT Nif, VolumenVentas, VolumenCompras"));
        std::map<QString, Importe> r;
        DbDatos.recorrerFilas(c.sql, c.parametros, [&](const QVector<QVariant>& f) {
            r[f[0].toString()] = Informes::ImporteDeValor(f[proveedores ? 2 : 1]);
            return true;
        });
        return r;
    }
};

// For every book, the clients the listing shows are those the 347 declares for their sales (key
// B), with the same yearly sales, and so are the suppliers for their purchases (key A). Where they
// differ by the law: the 347 leaves out the rent of a party whose rent bears withholding (it goes
// to the 180, RGAT art. 33.2), which the listing counts, so those parties are not compared; and
// the listing shows every supplier the taxpayer pays rent to, whatever the amount, so books whose
// suppliers are paid rent are not compared on that side.
TEST_F(LibrosAleatorios347, LosMayoresSonLosQueSeDeclaran) {
    const uint32_t semilla = SemillaDeLaRonda();
    SCOPED_TRACE("semilla " + std::to_string(semilla) + " (RUK_SEMILLA repite la serie)");
    Azar azar(semilla);
    for (int n = 0; n < kLibros347 && !HasFailure(); ++n) {
        SCOPED_TRACE("libro " + std::to_string(n));
        const LibroAzar libro = CrearLibroAzar(azar, kCodigo303);
        TercerosAzar(azar, kCodigo303);
        PeticionAcumulacion p;
        p.codigo = kCodigo303;
        p.tipoActividad = QStringLiteral("D");
        p.numeroActividad = libro.actividades[0].contador;
        AcumularMovimientos(DbDatos, p);

        PasoImportacion paso;
        const Declaracion347 d = Recoger347(DbDatos, kCodigo303, paso);
        std::map<QString, Importe> ventas, compras;
        std::set<QString> clientes, proveedores;
        for (const Declarado347& x : d.declarados) {
            if (x.clave == u'B') clientes.insert(x.nif);
            if (x.clave == u'A') proveedores.insert(x.nif);
            if (x.local) continue;
            if (x.clave == u'B') ventas[x.nif] += x.importe;
            if (x.clave == u'A') compras[x.nif] += x.importe;
        }
        // A party whose rent bears withholding: the 347 leaves its rent out, the listing counts it.
        std::set<QString> conRetencion;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Nif FROM ClientesProveedores WHERE Codigo = ? "
                                             "AND ArrendadoRetencion <> 0"),
                              {kCodigo303}, [&](const QVector<QVariant>& f) {
                                  conRetencion.insert(f[0].toString());
                                  return true;
                              });
        for (const QString& nif : conRetencion)
            clientes.erase(nif);
        std::map<QString, Importe> listadoClientes = Listado(false);
        for (const QString& nif : conRetencion)
            listadoClientes.erase(nif);
        std::set<QString> listados;
        for (const auto& [nif, importe] : listadoClientes) {
            listados.insert(nif);
            SCOPED_TRACE("cliente " + nif.toStdString());
            EXPECT_EQ(importe.texto(), (ventas.contains(nif) ? ventas.at(nif) : Importe()).texto());
        }
        EXPECT_EQ(listados, clientes);

        bool alquileres = false;
        DbDatos.recorrerFilas(QStringLiteral("SELECT Count(*) FROM ClientesProveedores WHERE "
                                             "Codigo = ? AND (ArrendadoGastos <> 0 OR "
                                             "ArrendadoAlquiler <> 0)"),
                              {kCodigo303}, [&](const QVector<QVariant>& f) {
                                  alquileres = f[0].toLongLong() > 0;
                                  return false;
                              });
        if (alquileres) continue;
        const std::map<QString, Importe> listadoProveedores = Listado(true);
        listados.clear();
        for (const auto& [nif, importe] : listadoProveedores) {
            listados.insert(nif);
            SCOPED_TRACE("proveedor " + nif.toStdString());
            EXPECT_EQ(importe.texto(),
                      (compras.contains(nif) ? compras.at(nif) : Importe()).texto());
        }
        EXPECT_EQ(listados, proveedores);
    }
}

} // namespace libros_aleatorios_347
