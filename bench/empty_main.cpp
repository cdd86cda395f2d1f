// SPDX-License-Identifier: MIT
// The floor for start-up cost: a program that does nothing, built like datacard.
int main() {}
