#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon::pdfgen {

// Collects numbered objects and lays them out as a PDF file with a classic cross-reference table.
class ClassicPdfWriter {
  public:
    // Takes the next object number; its body is given later with set or setStream.
    int reserve();
    // Reserves a number and gives it this body (the text between "obj" and "endobj").
    int add(std::string body);
    void set(int number, std::string body);
    // A stream object: the dictionary entries (without "<<", ">>" and Length) and the stream data.
    void setStream(int number, std::string_view dictEntries, std::string_view data);

    // The whole file: header, objects in number order, xref table, trailer with Root, Info and ID.
    std::string finish(int root, int info) const;

  private:
    std::vector<std::string> bodies_;  // bodies_[n - 1] is object n
};

}  // namespace quillon::pdfgen
