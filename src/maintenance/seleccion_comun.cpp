#include "maintenance/seleccion_comun.h"

#include "core/globales.h"
#include "core/opciones.h"
#include "core/rutinas_ventanas.h"
#include "maintenance/brw_llamada.h"
#include "platform/ini/ini.h"
#include "platform/ui/dialogos.h"

#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

const QString kSeccionGeneral = QStringLiteral("General");
const QString kUltimoCodigo = QStringLiteral("UltimoCodigoRUK");

QString IniCompartido() {
    return FicheroIni.isEmpty() ? QStringLiteral("VUB.INI") : FicheroIni;
}

} // namespace

QString UltimoCodigo() {
    return LeerIni(IniCompartido(), kSeccionGeneral, kUltimoCodigo);
}

void GrabarUltimoCodigo(const QString& codigo) {
    GrabarIni(IniCompartido(), kSeccionGeneral, kUltimoCodigo, codigo.trimmed());
}

void CodigoCambiado(const QString& anterior, const QString& nuevo) {
    if (UltimoCodigo().trimmed().compare(anterior.trimmed(), Qt::CaseInsensitive) == 0)
        GrabarUltimoCodigo(nuevo);
}

void MostrarValidaciones(const QStringList& lineas) {
    if (lineas.isEmpty())
        return;
    PunteroPorDefecto();
    QString texto = QStringLiteral("Verificar los siguientes datos:\r\r");
    for (const QString& linea : lineas)
        texto += linea + u'\r';
    Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                      QStringLiteral("Validaciones"));
}

QToolButton* CrearImBrw(QWidget* padre) {
    auto* imagen = new QToolButton(padre);
    imagen->setObjectName(QStringLiteral("ImBrw"));
    imagen->setIcon(padre->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    imagen->setToolTip(QStringLiteral(" Ctrl+L  Lista de Códigos "));
    imagen->setAutoRaise(true);
    imagen->setFocusPolicy(Qt::NoFocus);
    return imagen;
}

bool ElegirContribuyente(QLineEdit* campo) {
    if (!Opciones::HayContribuyentes())
        return false;
    PeticionBrw peticion;
    peticion.nombre = QStringLiteral("EntradaDatos");
    peticion.codigo = campo->text().trimmed();
    const QString elegido = LlamarBrw(peticion).clave();
    PunteroPorDefecto();
    if (elegido.isEmpty())
        return false;
    campo->setText(elegido);
    return true;
}

QString TrimestreTecleado(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() == 2 && t[0] >= u'1' && t[0] <= u'4' && (t[1] == u'T' || t[1] == u't'))
        return t.left(1);
    return t;
}

QString ValidarPeriodo(const QString& modelo, QString& periodo, bool ivaMensual) {
    const QString fallo = QStringLiteral("- El valor del período ha de ser  1, 2, 3 ó 4.");
    static const QStringList kIvaPorMes = {QStringLiteral("303"), QStringLiteral("340"),
                                           QStringLiteral("110"), QStringLiteral("349"),
                                           QStringLiteral("115")};
    if (kIvaPorMes.contains(modelo) && ivaMensual) {
        periodo = QString(QStringLiteral("00") + periodo.trimmed()).right(2);
        for (int mes = 1; mes <= 12; ++mes) {
            if (periodo == QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')))
                return QString();
        }
        return QStringLiteral("- El valor del mes ha de ser 1 a 12.");
    }
    // A quarter typed "1T", as the forms write it, is quarter 1; the period is handed on as the
    // forms compare it, without blanks ("2 " would store its rows under a period no one reads).
    const QString p = TrimestreTecleado(periodo).toUpper();
    periodo = p;
    if (kIvaPorMes.contains(modelo)) {
        static const QStringList kTrimestres = {QStringLiteral("1"), QStringLiteral("2"),
                                                QStringLiteral("3"), QStringLiteral("4"),
                                                QStringLiteral("A")};
        if (!kTrimestres.contains(p))
            return fallo;
        periodo = p;
        return QString();
    }
    if (p == u"1" || p == u"2" || p == u"3")
        return QString();
    if (p == u"4") {
        static const QStringList kSinCuarto = {QStringLiteral("310"), QStringLiteral("340"),
                                               QStringLiteral("370")};
        return kSinCuarto.contains(modelo)
                   ? QStringLiteral("- El 4º período no existe para este modelo.")
                   : QString();
    }
    return fallo;
}
