#include "maintenance/ayudas_mantenimiento.h"

#include "core/campos_mantenimiento.h"
#include "core/ventana_mantenimiento.h"
#include "platform/db/recordset.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

struct Destino {
    const char16_t* clave;
    const char16_t* ventana;
    int campos[3]; // code, municipality, province; -1 where the window takes none
};

constexpr Destino kDestinos[] = {
    {u"ENT", u"EntradaDatos", {26, 13, 14}},
    {u"ENT_IGIC", u"EntradaDatos", {39, -1, -1}},
    {u"SOC", u"Socios", {26, 13, 14}},
    {u"REP", u"Representantes", {15, 13, 14}},
    {u"CLI", u"CliPro", {37, 35, 36}},
    {u"CLI2", u"CliPro", {-1, 9, 10}},
};

} // namespace

VentanaCampos* VentanaAbierta(const QString& nombre) {
    for (QWidget* superior : QApplication::topLevelWidgets()) {
        if (superior->objectName() == nombre) {
            if (auto* ventana = dynamic_cast<VentanaCampos*>(superior))
                return ventana;
        }
        for (QWidget* hija : superior->findChildren<QWidget*>(nombre)) {
            if (auto* ventana = dynamic_cast<VentanaCampos*>(hija))
                return ventana;
        }
    }
    return nullptr;
}

bool PonerValorElegido(VentanaCampos& ventana, int indice, const QString& texto) {
    QLineEdit* campo = ventana.Cmp(indice);
    if (!campo || campo->text() == texto)
        return false;
    campo->setText(texto);
    if (auto* mantenimiento = dynamic_cast<VentanaMantenimiento*>(&ventana))
        CampoEscrito(*mantenimiento, indice);
    return true;
}

bool PonerValorElegido(QLineEdit* campo, const QString& texto) {
    if (!campo)
        return false;
    for (QWidget* w = campo->parentWidget(); w; w = w->parentWidget())
        if (auto* ventana = dynamic_cast<VentanaCampos*>(w))
            for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i)
                if (ventana->Cmp(i) == campo)
                    return PonerValorElegido(*ventana, i, texto);
    if (campo->text() == texto)
        return false;
    campo->setText(texto);
    return true;
}

void AsignarResultadoTabla(const QString& destino, QString& resultadoTabla) {
    if (resultadoTabla.isEmpty())
        return;
    const QStringList partes = resultadoTabla.split(u';');
    resultadoTabla.clear();
    for (const Destino& d : kDestinos) {
        if (destino != QStringView(d.clave))
            continue;
        VentanaCampos* ventana = VentanaAbierta(QString::fromUtf16(d.ventana));
        if (!ventana)
            return;
        for (int parte = 0; parte < 3 && parte < partes.size(); ++parte)
            if (d.campos[parte] >= 0)
                PonerValorElegido(*ventana, d.campos[parte], partes[parte]);
        return;
    }
}

void LimpiarCampos(VentanaMantenimiento& ventana) {
    for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i) {
        QLineEdit* campo = ventana.Cmp(i);
        if (campo && !campo->text().trimmed().isEmpty())
            campo->clear();
    }
    if (QListWidget* lista = ventana.LsCmp())
        lista->hide();
    if (QLabel* codigo = ventana.LbCodigo())
        codigo->clear();
    if (QWidget* formulario = ventana.formulario())
        formulario->update();
}

int TipoActividadNum(const QString& texto) {
    const QString inicio = texto.left(2).toUpper();
    if (inicio == u"EM")
        return 1;
    if (inicio == u"PR")
        return 2;
    if (inicio == u"AG")
        return 3;
    if (inicio == u"AR")
        return 4;
    return 0;
}

bool BuscarCodigoNif(const QString& codigo, const QString& nif, Recordset& rs) {
    rs.setIndex(QStringLiteral("CódigoNif"));
    rs.seek(QStringLiteral("="), {codigo, nif});
    return !rs.noMatch();
}

bool BuscarClave4(const QString& clave1, const QString& clave2, const QString& clave3,
                  const QString& clave4, Recordset& rs) {
    rs.seek(QStringLiteral("="), {clave1, clave2, clave3, clave4});
    return !rs.noMatch();
}
