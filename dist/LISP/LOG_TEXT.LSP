;;; LOG_TEXT.LSP -- lists the TEXT objects of the current drawing that match a pattern.
;;; Shipped with Kestrune; the search and log wizard writes the lines that call it.
;;;
;;; Command LOG_TEXT reads its answers from the command line, in this order:
;;;   1. the pattern, matched with wcmatch: case counts, and * ? ~ @ # work as the
;;;      wizard's help lines say (blanks in the pattern are kept)
;;;   2. an object selection (the script answers ALL and an empty line)
;;;   3. the path of the report file (blanks kept)
;;; The selection only keeps the script in step: an ALL answer takes the current space
;;; alone, without frozen or locked layers, so the TEXT objects are taken from model space
;;; and every layout, on every layer.
;;; The report is appended to, one line per match, so one file collects a whole batch:
;;;   drawing <TAB> layer <TAB> X,Y <TAB> text
;;; A drawing without a match adds the line: drawing <TAB> (no match)

;; The full name of the current drawing.
(defun kes_lt_drawing ()
  (strcat (getvar "DWGPREFIX") (getvar "DWGNAME"))
)

(defun kes_lt_point (pt)
  (strcat (rtos (car pt) 2 4) "," (rtos (cadr pt) 2 4))
)

(defun C:LOG_TEXT (/ *error* pattern ss report file i ed n)
  (defun *error* (msg)
    (if file
      (close file)
    )
    (if (not (member msg '("Function cancelled" "quit / exit abort")))
      (princ (strcat "\nLOG_TEXT: " msg))
    )
    (princ)
  )
  (setq pattern (getstring T "\nText pattern to log (case counts): "))
  (setq ss (ssget))
  (setq report (getstring T "\nReport file: "))
  (setq ss (ssget "_X" '((0 . "TEXT"))))
  (setq n 0)
  (cond
    ((= report "")
     (princ "\nLOG_TEXT: no report file was named; nothing was logged.")
    )
    ((not (setq file (open report "a")))
     (princ (strcat "\nLOG_TEXT: cannot open the report file " report))
    )
    (T
     (if ss
       (progn
         (setq i 0)
         (while (< i (sslength ss))
           (setq ed (entget (ssname ss i)))
           (if (wcmatch (cdr (assoc 1 ed)) pattern)
             (progn
               (write-line
                 (strcat (kes_lt_drawing) "\t" (cdr (assoc 8 ed)) "\t" (kes_lt_point (cdr (assoc 10 ed)))
                         "\t" (cdr (assoc 1 ed)))
                 file
               )
               (setq n (1+ n))
             )
           )
           (setq i (1+ i))
         )
       )
     )
     (if (= n 0)
       (write-line (strcat (kes_lt_drawing) "\t(no match)") file)
     )
     (close file)
     (setq file nil)
     (princ (strcat "\nLOG_TEXT: " (itoa n) " match(es) written to " report))
    )
  )
  (princ)
)

(princ)
