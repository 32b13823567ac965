;;; TB_WIZ1.LSP -- sets one attribute value in every reference of one block.
;;; Shipped with Kestrune; the title-block update wizard writes the lines that call it.
;;;
;;; Command TB_WIZ1 reads its answers from the command line, in this order:
;;;   1. the block name
;;;   2. the attribute tag (upper and lower case are the same)
;;;   3. the new value (blanks kept; an empty line gives an empty value)
;;; Every reference of the block in model space and in every layout is updated. A block
;;; or attribute name left empty changes nothing, but its answers are still read, so a
;;; script stays in step with the questions.

;; NAME with the wildcard characters of ssget filters escaped, so that a block called
;; "A#1" selects only that block.
(defun kes_tb_literal (name / i ch out)
  (setq i   1
        out "")
  (while (<= i (strlen name))
    (setq ch (substr name i 1))
    (if (member ch '("#" "@" "." "*" "?" "~" "[" "]" "-" "," "`"))
      (setq out (strcat out "`" ch))
      (setq out (strcat out ch))
    )
    (setq i (1+ i))
  )
  out
)

;; Sets the attribute TAG of the block reference ENAME to VALUE; T when it was found.
(defun kes_tb_set (ename tag value / sub ed found)
  (setq sub (entnext ename))
  (while (and sub (/= (cdr (assoc 0 (setq ed (entget sub)))) "SEQEND"))
    (if (and (= (cdr (assoc 0 ed)) "ATTRIB") (= (strcase (cdr (assoc 2 ed))) tag))
      (progn
        (entmod (subst (cons 1 value) (assoc 1 ed) ed))
        (setq found T)
      )
    )
    (setq sub (entnext sub))
  )
  (if found
    (entupd ename)
  )
  found
)

(defun C:TB_WIZ1 (/ *error* block tag value ss i n)
  (defun *error* (msg)
    (if (not (member msg '("Function cancelled" "quit / exit abort")))
      (princ (strcat "\nTB_WIZ1: " msg))
    )
    (princ)
  )
  (setq block (getstring T "\nBlock name: "))
  (setq tag (getstring T "\nAttribute tag: "))
  (setq value (getstring T "\nNew value: "))
  (setq n 0)
  (cond
    ((or (= block "") (= tag ""))
     (princ "\nTB_WIZ1: no block or attribute named; nothing changed.")
    )
    (T
     (setq ss (ssget "X" (list '(0 . "INSERT") (cons 2 (kes_tb_literal block)) '(66 . 1))))
     (if ss
       (progn
         (setq i   0
               tag (strcase tag))
         (while (< i (sslength ss))
           (if (kes_tb_set (ssname ss i) tag value)
             (setq n (1+ n))
           )
           (setq i (1+ i))
         )
       )
     )
     (princ (strcat "\nTB_WIZ1: " (itoa n) " reference(s) of " block " updated."))
    )
  )
  (princ)
)

(princ)
