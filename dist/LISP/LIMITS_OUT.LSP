;;; LIMITS_OUT.LSP -- reports the drawing limits of the current drawing to a CSV file.
;;; Shipped with Kestrune; the report limits wizard writes the lines that call it.
;;;
;;; Command LIMITS_OUT reads one answer from the command line: the path of the report
;;; file (blanks kept). The file is appended to, so one file collects a whole batch; a
;;; file that does not exist yet starts with a heading line:
;;;   Drawing,LimMinX,LimMinY,LimMaxX,LimMaxY
;;; The drawing name is always quoted, with any double quote in it doubled. The limits are
;;; those of model space whatever space the drawing was saved in; the drawing's changed
;;; state is kept as it was, so a batch that does not save is not asked to.

(defun kes_lo_csv_text (str / i ch out)
  (setq i   1
        out "\"")
  (while (<= i (strlen str))
    (setq ch (substr str i 1))
    (setq out (strcat out (if (= ch "\"") "\"\"" ch)))
    (setq i (1+ i))
  )
  (strcat out "\"")
)

(defun kes_lo_model_limits (/ tab lo hi)
  ;; LIMMIN and LIMMAX hold the limits of the current space: in a layout's paper space the
  ;; Model tab is made current for the reading and the layout current again.
  (if (and (= 0 (getvar "TILEMODE")) (= 1 (getvar "CVPORT")))
    (progn
      (setq tab (getvar "CTAB"))
      (acad-push-dbmod)
      (setvar "TILEMODE" 1)
      (setq lo (getvar "LIMMIN")
            hi (getvar "LIMMAX"))
      (setvar "CTAB" tab)
      (acad-pop-dbmod)
    )
    (setq lo (getvar "LIMMIN")
          hi (getvar "LIMMAX"))
  )
  (list lo hi)
)

(defun C:LIMITS_OUT (/ *error* report isnew file lo hi)
  (defun *error* (msg)
    (if file
      (close file)
    )
    (if (not (member msg '("Function cancelled" "quit / exit abort")))
      (princ (strcat "\nLIMITS_OUT: " msg))
    )
    (princ)
  )
  (setq report (getstring T "\nReport file: "))
  (cond
    ((= report "")
     (princ "\nLIMITS_OUT: no report file was named; nothing was written.")
    )
    (T
     (setq isnew (not (findfile report)))
     (if (not (setq file (open report "a")))
       (princ (strcat "\nLIMITS_OUT: cannot open the report file " report))
       (progn
         (if isnew
           (write-line "Drawing,LimMinX,LimMinY,LimMaxX,LimMaxY" file)
         )
         (setq lo (kes_lo_model_limits)
               hi (cadr lo)
               lo (car lo))
         (write-line
           (strcat (kes_lo_csv_text (strcat (getvar "DWGPREFIX") (getvar "DWGNAME")))
                   "," (rtos (car lo) 2 8) "," (rtos (cadr lo) 2 8)
                   "," (rtos (car hi) 2 8) "," (rtos (cadr hi) 2 8))
           file
         )
         (close file)
         (setq file nil)
         (princ (strcat "\nLIMITS_OUT: limits written to " report))
       )
     )
    )
  )
  (princ)
)

(princ)
