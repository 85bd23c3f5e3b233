#pragma once

#include "platform/ui/dialogos.h"

namespace Dialogos {

// The interactive service: Qt's message box, input dialog and file, directory and printer
// dialogs, in Spanish, over the active window.
class DialogosQt : public Servicio {
public:
    Respuesta mensaje(const QString& texto, int estilo, const QString& titulo) override;
    std::optional<QString> entrada(const QString& pregunta, const QString& titulo,
                                   const QString& porDefecto) override;
    std::optional<QString> abrirFichero(const QString& titulo, const QString& directorio,
                                        const QString& filtros) override;
    std::optional<FicheroElegido> guardarFichero(const QString& titulo, const QString& ruta,
                                                 const QString& filtros) override;
    std::optional<QString> elegirDirectorio(const QString& titulo,
                                            const QString& directorio) override;
    std::optional<QString> elegirImpresora(const QString& titulo) override;
    bool dialogoImprimir(QPrinter& impresora, const QString& titulo, int paginas) override;
    QList<Impresora> impresoras() override;
};

} // namespace Dialogos
